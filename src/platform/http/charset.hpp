// Conversion of a reply body from the character set its Content-Type names to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace talvery::http {

// The "charset" parameter of a Content-Type value, unquoted; empty when there is none.
std::string charsetOf(std::string_view contentType);

// `body` read in `charset` (UTF-8 when empty, or when iconv does not know it) and written as
// UTF-8. Bytes not valid in the charset become U+FFFD, so one bad byte never makes a whole
// reply unreadable.
std::string toUtf8(std::string body, std::string_view charset);

}  // namespace talvery::http
