// Undoing the content codings of a reply body (Content-Encoding), strictly: a damaged stream,
// one cut short or followed by stray bytes is an error, never a shorter body. The body is
// decoded as its bytes arrive, every coding feeding the next, so no coding's whole output is
// ever held but the last one's, and that one only up to a limit.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talvery::http {

// More codings than this on one reply are refused: each costs an inflater and its window, and
// no server applies more than two.
inline constexpr std::size_t kMaxContentCodings = 4;

// The decoder of one reply body. The codings named by the Content-Encoding value are undone
// the last one applied first: "gzip" (also "x-gzip"), "deflate" and "identity"; an empty value
// leaves the bytes as they are. The bytes inflated, over all the codings, count against
// `limit`: a body that would pass it is refused as soon as it does, with DecodingError, as is
// any other coding, more than kMaxContentCodings of them, and data that does not decode.
class ContentDecoder {
  public:
    ContentDecoder(std::string_view contentEncoding, std::size_t limit);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // True when no coding is to be undone: the bytes are the body as they are.
    bool passesThrough() const { return stages_.empty(); }
    // The next bytes of the body as they were received.
    void feed(std::string_view bytes);
    // The decoded body once every byte was fed; DecodingError when a coding's data ended
    // before its end. A coding that received no byte at all gives nothing, as an empty body.
    std::string finish();

    class Stage;

  private:
    std::vector<std::unique_ptr<Stage>> stages_;  // the first receives the body's bytes
    std::string body_;
    std::size_t limit_;
    std::size_t inflated_ = 0;
    friend class Stage;
    void emit(std::size_t stage, std::string_view bytes);
};

// `body` decoded whole, as ContentDecoder does it; an empty body stays empty.
std::string decodeContent(std::string body, std::string_view contentEncoding,
                          std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace talvery::http
