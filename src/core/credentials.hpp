// Which names hold credentials, and their values masked in the JSON texts that reach a log. One
// rule for every log form: hourly log lines, logged statements, logged packets and replies.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace talvery::credentials {

// What a logged credential value becomes.
inline constexpr std::string_view kMask = "*****";

// The login members a log line loses whole (removeMembers), whatever else it masks.
inline constexpr std::array<std::string_view, 2> kLoginMembers = {"USU_DS_LOGIN", "USU_DS_SENHA"};

// A name (JSON member, column, property) whose value is a credential, in any case: one that
// holds senha, password, secret, token, certificado or ativacao; one that ends in the word pin
// (unn_ds_nfe_pin, nfePin, but not tok_ds_spin); and the named secrets no pattern covers.
bool isCredentialName(std::string_view name);

// JSON text, plain or quoted once inside a JSON string, and text around it: the value of every
// credential member, and every DAD value in a column whose CAM name is a credential, replaced
// by the mask in quotes. null, true and false tell nothing and stay; so does everything else.
std::string maskJson(std::string_view text);

// The text with every member named one of `names` (in any case) cut out: its key, colon and
// value, and one separating comma. Found where the JSON is quoted inside a JSON string too.
std::string removeMembers(std::string_view text, std::initializer_list<std::string_view> names);

// Whether a log text may change at all: false when it holds, in any case, neither a word that
// every credential name holds nor a login member's name, so that removing the login members and
// masking leave it as it is. One pass over the text; nearly every logged line is such a text.
bool mayChangeForLog(std::string_view text);

}  // namespace talvery::credentials
