// Conversion of a reply body from the character set its Content-Type names to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace talvery::http {

// The "charset" parameter of a Content-Type value, unquoted; empty when there is none.
std::string charsetOf(std::string_view contentType);

// `body` read in `charset` and written as UTF-8. An empty or UTF-8 charset returns the bytes
// unchanged; a charset iconv does not know, or bytes invalid in it, also leave them unchanged.
std::string toUtf8(std::string body, std::string_view charset);

}  // namespace talvery::http
