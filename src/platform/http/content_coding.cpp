// Content codings through zlib. libcurl's own decoder hands over what it could decode of a
// gzip stream that ends early and reports success, so the layer decodes the body itself.
#include "platform/http/content_coding.hpp"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

#include "core/text.hpp"
#include "platform/http/errors.hpp"

namespace talvery::http {

namespace {

// zlib reads a gzip wrapper with this offset on the window bits, a zlib wrapper without it.
constexpr int kGzipWindowBits = MAX_WBITS + 16;
constexpr int kZlibWindowBits = MAX_WBITS;
constexpr std::size_t kOutputChunk = 64 * 1024;
constexpr unsigned char kGzipMagic0 = 0x1F;
constexpr unsigned char kGzipMagic1 = 0x8B;

[[noreturn]] void fail(const std::string& what) {
    throw DecodingError(what, CURLE_BAD_CONTENT_ENCODING);
}

class Inflater {
  public:
    Inflater(int windowBits, const std::string& coding) {
        if (inflateInit2(&stream_, windowBits) != Z_OK) fail("zlib: inflateInit2 falhou (" + coding + ")");
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream* get() { return &stream_; }

  private:
    z_stream stream_{};
};

bool startsAnotherGzipMember(const z_stream& zs) {
    return zs.avail_in >= 2 && zs.next_in[0] == kGzipMagic0 && zs.next_in[1] == kGzipMagic1;
}

// The whole of `data` inflated; for gzip, members written one after the other are read as one.
std::string inflateAll(std::string_view data, int windowBits, const std::string& coding) {
    if (data.size() > UINT_MAX) fail("Conteúdo " + coding + " da resposta grande demais");
    Inflater inflater(windowBits, coding);
    z_stream* zs = inflater.get();
    zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs->avail_in = static_cast<uInt>(data.size());
    std::string out;
    std::array<char, kOutputChunk> chunk{};
    while (true) {
        zs->next_out = reinterpret_cast<Bytef*>(chunk.data());
        zs->avail_out = static_cast<uInt>(chunk.size());
        const int rc = inflate(zs, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - zs->avail_out);
        if (rc == Z_STREAM_END) {
            if (zs->avail_in == 0) return out;
            if (windowBits != kGzipWindowBits || !startsAnotherGzipMember(*zs)) {
                fail("Conteúdo " + coding + " da resposta seguido de dados após o seu fim");
            }
            if (inflateReset(zs) != Z_OK) fail("zlib: inflateReset falhou (" + coding + ")");
        } else if (rc == Z_BUF_ERROR && zs->avail_in == 0) {
            fail("Conteúdo " + coding + " da resposta incompleto: os dados terminam antes do fim");
        } else if (rc != Z_OK) {
            fail("Conteúdo " + coding + " da resposta inválido: " +
                 (zs->msg != nullptr ? zs->msg : zError(rc)));
        }
    }
}

std::vector<std::string> codingsOf(std::string_view contentEncoding) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= contentEncoding.size()) {
        std::size_t comma = contentEncoding.find(',', start);
        if (comma == std::string_view::npos) comma = contentEncoding.size();
        std::string coding = text::lowerAscii(text::trim(contentEncoding.substr(start, comma - start)));
        if (!coding.empty()) out.push_back(std::move(coding));
        start = comma + 1;
    }
    return out;
}

}  // namespace

std::string decodeContent(std::string body, std::string_view contentEncoding) {
    if (body.empty()) return body;
    std::vector<std::string> codings = codingsOf(contentEncoding);
    std::reverse(codings.begin(), codings.end());
    for (const std::string& coding : codings) {
        if (coding == "gzip" || coding == "x-gzip") {
            body = inflateAll(body, kGzipWindowBits, coding);
        } else if (coding == "deflate") {
            body = inflateAll(body, kZlibWindowBits, coding);
        } else if (coding != "identity") {
            fail("Codificação de conteúdo da resposta não suportada: " + coding);
        }
    }
    return body;
}

}  // namespace talvery::http
