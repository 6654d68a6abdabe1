// Undoing the content codings of a reply body (Content-Encoding), strictly: a damaged stream,
// one cut short or followed by stray bytes is an error, never a shorter body.
#pragma once

#include <string>
#include <string_view>

namespace talvery::http {

// `body` with the codings named by the Content-Encoding value `contentEncoding` undone, the
// last one applied first: "gzip" (also "x-gzip"), "deflate" and "identity"; an empty value
// or an empty body leaves the body as it is. Throws DecodingError for any other coding and
// for data that does not decode to its end.
std::string decodeContent(std::string body, std::string_view contentEncoding);

}  // namespace talvery::http
