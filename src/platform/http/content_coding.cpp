// Content codings through zlib, decoded as the bytes arrive. libcurl's own decoder hands over
// what it could decode of a gzip stream that ends early and reports success, so the layer
// decodes the body itself.
#include "platform/http/content_coding.hpp"

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <climits>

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

bool startsWithGzipMagic(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == kGzipMagic0 &&
           static_cast<unsigned char>(bytes[1]) == kGzipMagic1;
}

// Appends to the decoded body without letting a reallocation hold much more than `limit`:
// the buffer doubles while the copy a reallocation makes stays small beside the limit, then
// goes to the limit in one step.
void appendBounded(std::string& body, std::string_view bytes, std::size_t limit) {
    const std::size_t need = body.size() + bytes.size();
    if (need > body.capacity()) {
        const std::size_t grown = std::max(need, 2 * body.capacity());
        body.reserve(grown >= limit / 2 ? std::max(need, limit) : grown);
    }
    body.append(bytes);
}

}  // namespace

// One coding: an inflater whose output goes to the next stage, or to the body after the last.
class ContentDecoder::Stage {
  public:
    Stage(ContentDecoder& owner, std::size_t index, bool gzip, std::string coding)
        : owner_(owner), index_(index), gzip_(gzip), coding_(std::move(coding)) {}
    ~Stage() {
        if (initialised_) inflateEnd(&zs_);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    void feed(std::string_view in) {
        if (in.empty()) return;
        started_ = true;
        std::string joined;
        if (ended_) {
            if (!pending_.empty()) {
                joined = pending_ + std::string(in);
                pending_.clear();
                in = joined;
            }
            if (!anotherMember(in)) return;
        }
        if (!initialised_) {
            if (inflateInit2(&zs_, gzip_ ? kGzipWindowBits : kZlibWindowBits) != Z_OK) {
                fail("zlib: inflateInit2 falhou (" + coding_ + ")");
            }
            initialised_ = true;
            out_.resize(kOutputChunk);
        }
        while (!in.empty()) {
            const std::size_t piece = std::min<std::size_t>(in.size(), UINT_MAX);
            zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
            zs_.avail_in = static_cast<uInt>(piece);
            in.remove_prefix(piece);
            inflateAvailable();
        }
    }

    void finish() const {
        if (!started_) return;
        if (!ended_) {
            fail("Conteúdo " + coding_ +
                 " da resposta incompleto: os dados terminam antes do fim");
        }
        if (!pending_.empty()) strayBytes();
    }

  private:
    [[noreturn]] void strayBytes() const {
        fail("Conteúdo " + coding_ + " da resposta seguido de dados após o seu fim");
    }

    // After the end of a stream only another gzip member may follow: true when `in` starts
    // one (the inflater is reset for it), false when its first byte may and the second is yet
    // to come (kept for the next bytes).
    bool anotherMember(std::string_view in) {
        if (!gzip_) strayBytes();
        if (in.size() < 2) {
            if (static_cast<unsigned char>(in[0]) != kGzipMagic0) strayBytes();
            pending_ = std::string(in);
            return false;
        }
        if (!startsWithGzipMagic(in)) strayBytes();
        if (inflateReset(&zs_) != Z_OK) fail("zlib: inflateReset falhou (" + coding_ + ")");
        ended_ = false;
        return true;
    }

    // Inflates what zs_ holds, handing every piece of output on as it comes.
    void inflateAvailable() {
        while (true) {
            zs_.next_out = reinterpret_cast<Bytef*>(out_.data());
            zs_.avail_out = static_cast<uInt>(out_.size());
            const int rc = inflate(&zs_, Z_NO_FLUSH);
            const std::size_t produced = out_.size() - zs_.avail_out;
            if (produced > 0) owner_.emit(index_, std::string_view(out_.data(), produced));
            if (rc == Z_STREAM_END) {
                ended_ = true;
                if (zs_.avail_in == 0) return;
                const std::string_view rest(reinterpret_cast<const char*>(zs_.next_in),
                                            zs_.avail_in);
                zs_.avail_in = 0;
                if (!anotherMember(rest)) return;
                zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rest.data()));
                zs_.avail_in = static_cast<uInt>(rest.size());
                continue;
            }
            // No progress without more input: what came so far is all decoded.
            if (rc == Z_BUF_ERROR && zs_.avail_in == 0) return;
            if (rc != Z_OK) {
                fail("Conteúdo " + coding_ + " da resposta inválido: " +
                     (zs_.msg != nullptr ? zs_.msg : zError(rc)));
            }
            if (zs_.avail_in == 0 && zs_.avail_out != 0) return;
        }
    }

    ContentDecoder& owner_;
    std::size_t index_;
    bool gzip_;
    std::string coding_;
    z_stream zs_{};
    bool initialised_ = false;
    bool started_ = false;
    bool ended_ = false;
    std::string pending_;
    std::vector<char> out_;
};

ContentDecoder::ContentDecoder(std::string_view contentEncoding, std::size_t limit)
    : limit_(limit) {
    std::vector<std::string> codings = codingsOf(contentEncoding);
    std::reverse(codings.begin(), codings.end());
    std::vector<std::pair<bool, std::string>> wanted;
    for (std::string& coding : codings) {
        if (coding == "gzip" || coding == "x-gzip") {
            wanted.emplace_back(true, std::move(coding));
        } else if (coding == "deflate") {
            wanted.emplace_back(false, std::move(coding));
        } else if (coding != "identity") {
            fail("Codificação de conteúdo da resposta não suportada: " + coding);
        }
    }
    if (wanted.size() > kMaxContentCodings) {
        fail("Codificações de conteúdo demais na resposta: " + std::to_string(wanted.size()) +
             " (no máximo " + std::to_string(kMaxContentCodings) + ")");
    }
    for (auto& [gzip, coding] : wanted) {
        stages_.push_back(std::make_unique<Stage>(*this, stages_.size(), gzip, std::move(coding)));
    }
}

ContentDecoder::~ContentDecoder() = default;

void ContentDecoder::feed(std::string_view bytes) {
    if (stages_.empty()) {
        if (body_.size() + bytes.size() > limit_) {
            fail("Resposta maior que o limite de " + std::to_string(limit_) + " bytes");
        }
        appendBounded(body_, bytes, limit_);
        return;
    }
    stages_.front()->feed(bytes);
}

void ContentDecoder::emit(std::size_t stage, std::string_view bytes) {
    inflated_ += bytes.size();
    if (inflated_ > limit_) {
        fail("Resposta descomprimida passa do limite de " + std::to_string(limit_) + " bytes");
    }
    if (stage + 1 < stages_.size()) {
        stages_[stage + 1]->feed(bytes);
    } else {
        appendBounded(body_, bytes, limit_);
    }
}

std::string ContentDecoder::finish() {
    for (const auto& stage : stages_) stage->finish();
    return std::move(body_);
}

std::string decodeContent(std::string body, std::string_view contentEncoding, std::size_t limit) {
    if (body.empty()) return body;
    ContentDecoder decoder(contentEncoding, limit);
    if (decoder.passesThrough()) {
        if (body.size() > limit) {
            fail("Resposta maior que o limite de " + std::to_string(limit) + " bytes");
        }
        return body;
    }
    decoder.feed(body);
    body.clear();
    body.shrink_to_fit();
    return decoder.finish();
}

}  // namespace talvery::http
