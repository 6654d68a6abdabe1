// Removal of login names and passwords from texts before they reach a log or an error report.
#pragma once

#include <string>
#include <string_view>

namespace talvery::service {

// The text with every JSON member "USU_DS_LOGIN" or "USU_DS_SENHA" removed: the key, the colon,
// the value and one separating comma. Also found where the JSON is itself quoted inside a JSON
// string (\"USU_DS_SENHA\":\"...\"). Every other credential value is masked
// (credentials::maskJson), so each log line and error report follows the same rule.
std::string MascararCredenciais(std::string_view text);

}  // namespace talvery::service
