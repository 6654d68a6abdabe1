// Upper-casing of a text by the Unicode rules of the Latin letters, whatever the process locale:
// a service may run under the C locale, where the C library upper-cases ASCII only.
#pragma once

#include <string>
#include <string_view>

namespace talvery::model {

// `texto` with every lower-case letter of Basic Latin, Latin-1 and Latin Extended-A upper-cased
// ("ção" gives "ÇÃO"); other characters, and bytes that are not UTF-8, stay as they are.
std::string maiusculasLatinas(std::string_view texto);

}  // namespace talvery::model
