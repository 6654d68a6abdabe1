// Reply body conversion to UTF-8 through glibc's iconv.
#include "platform/http/charset.hpp"

#include <iconv.h>

#include <cerrno>
#include <utility>

#include "core/utf8.hpp"
#include "platform/http/request.hpp"

namespace talvery::http {

namespace {

// Converted text grows at most this many times (one byte to at most four in UTF-8).
constexpr std::size_t kMaxUtf8Growth = 4;

class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (valid()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string charsetOf(std::string_view contentType) {
    std::size_t pos = contentType.find(';');
    while (pos != std::string_view::npos) {
        std::string_view rest = contentType.substr(pos + 1);
        std::size_t end = rest.find(';');
        std::string_view param = trim(rest.substr(0, end));
        std::size_t eq = param.find('=');
        if (eq != std::string_view::npos &&
            equalsIgnoreCase(trim(param.substr(0, eq)), "charset")) {
            std::string_view value = trim(param.substr(eq + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
        pos = end == std::string_view::npos ? end : pos + 1 + end;
    }
    return {};
}

std::string toUtf8(std::string body, std::string_view charset) {
    if (charset.empty() || equalsIgnoreCase(charset, "utf-8") ||
        equalsIgnoreCase(charset, "utf8") || body.empty()) {
        // A valid body, nearly every one, is kept as it came rather than copied.
        if (utf8::isUtf8(body)) return body;
        return utf8::toValidUtf8(body);
    }
    Iconv cd("UTF-8", std::string(charset).c_str());
    if (!cd.valid()) return utf8::toValidUtf8(body);

    std::string out;
    std::string chunk(body.size() * kMaxUtf8Growth, '\0');
    char* in = body.data();
    std::size_t inLeft = body.size();
    while (inLeft > 0) {
        char* outPtr = chunk.data();
        std::size_t outLeft = chunk.size();
        const bool failed =
            iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1);
        out.append(chunk.data(), chunk.size() - outLeft);
        if (!failed) break;
        if (errno != EILSEQ && errno != EINVAL) return utf8::toValidUtf8(body);
        // A byte that is no character of the charset, or a sequence cut short at the end.
        utf8::appendUtf8(out, utf8::kReplacementCharacter);
        ++in;
        --inLeft;
    }
    return out;
}

}  // namespace talvery::http
