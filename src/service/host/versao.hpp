// The build version of the executable: logged by every cycle, printed by "--version" and
// compared as plain text by the self-update.
#pragma once

#include <string_view>

namespace talvery::service::host {

inline constexpr std::string_view kVersao = "26.04.6.4";

}  // namespace talvery::service::host
