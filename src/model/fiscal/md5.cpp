// The digest unit over libcrypto's EVP interface, and the text's UTF-16LE form.
#include "model/fiscal/md5.hpp"

#include <openssl/evp.h>

#include <fstream>
#include <optional>
#include <vector>

#include "core/utf8.hpp"

namespace talvery::model {

namespace {

// Digests bytes by driving one libcrypto context through begin, add and end, in that order; the
// buffer and stream forms both run this sequence, and the file form goes by way of the stream. The
// text form first builds UTF-16LE bytes and hands part of them to the buffer form. Results passed
// to check become an Md5Error unless they are 1.
constexpr std::size_t kStreamPiece = 4096;
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char32_t kLastBmp = 0xFFFF;
constexpr int kByteBits = 8;
constexpr unsigned kByteMask = 0xFF;
constexpr unsigned kTenBits = 10;
constexpr unsigned kTenBitMask = 0x3FF;
constexpr unsigned kNibbleBits = 4;
constexpr unsigned kNibbleMask = 0x0F;

void check(int ok, const char* what) {
    if (ok != 1) throw Md5Error(std::string("MD5: ") + what);
}

// The low byte goes first, whatever the machine's own byte order: unit 0x20AC is stored as AC 20.
void appendUnit(std::vector<std::uint8_t>& out, unsigned unit) {
    out.push_back(static_cast<std::uint8_t>(unit & kByteMask));
    out.push_back(static_cast<std::uint8_t>((unit >> kByteBits) & kByteMask));
}

}  // namespace

void Md5Context::Free::operator()(evp_md_ctx_st* c) const noexcept { EVP_MD_CTX_free(c); }

Md5Context::Md5Context() : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_) throw Md5Error("MD5: contexto não criado");
}

Md5Context::~Md5Context() = default;

void Md5Begin(Md5Context& context) {
    check(EVP_MD_CTX_reset(context.ctx_.get()), "reset");
    check(EVP_DigestInit_ex(context.ctx_.get(), EVP_md5(), nullptr), "init");
}

void Md5Add(Md5Context& context, const void* bytes, std::size_t count) {
    // An empty input never reaches libcrypto, so a null pointer with count 0 is accepted, as an
    // empty vector may give for an empty text.
    if (count == 0) return;
    check(EVP_DigestUpdate(context.ctx_.get(), bytes, count), "update");
}

Md5Digest Md5End(Md5Context& context) {
    Md5Digest digest{};
    unsigned int size = 0;
    check(EVP_DigestFinal_ex(context.ctx_.get(), digest.data(), &size), "final");
    EVP_MD_CTX_reset(context.ctx_.get());
    if (size != digest.size()) throw Md5Error("MD5: tamanho do resumo");
    return digest;
}

Md5Digest Md5OfBuffer(const void* bytes, std::size_t count) {
    Md5Context context;
    Md5Begin(context);
    Md5Add(context, bytes, count);
    return Md5End(context);
}

Md5Digest Md5OfStream(std::istream& stream) {
    const std::istream::pos_type position = stream.tellg();
    // seekg does nothing while the stream's failbit is set, so the state is cleared before the
    // seek.
    stream.clear();
    stream.seekg(0);
    Md5Context context;
    Md5Begin(context);
    std::array<char, kStreamPiece> piece{};
    // The last read usually comes up short and fails, yet gcount still holds its bytes: 5000 bytes
    // are added as 4096 and then 904.
    while (stream.read(piece.data(), piece.size()) || stream.gcount() > 0) {
        Md5Add(context, piece.data(), static_cast<std::size_t>(stream.gcount()));
    }
    // Must be taken before clear(), which would erase it; the error is thrown only after the seek
    // back.
    const bool failed = stream.bad();
    stream.clear();
    stream.seekg(position);
    if (failed) throw Md5Error("MD5: erro de leitura");
    return Md5End(context);
}

Md5Digest Md5OfFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Md5Error("Não foi possível abrir o arquivo " + path.string());
    return Md5OfStream(file);
}

Md5Digest Md5OfText(std::string_view texto) {
    std::vector<std::uint8_t> utf16;
    utf16.reserve(texto.size() * 2);
    const std::string valid = utf8::toValidUtf8(texto);
    std::size_t i = 0;
    while (i < valid.size()) {
        std::optional<char32_t> decoded = utf8::decodeUtf8(valid, i);
        if (!decoded) ++i;  // cannot happen on valid text; never loop on it
        const char32_t cp = decoded.value_or(utf8::kReplacementCharacter);
        if (cp <= kLastBmp) {
            appendUnit(utf16, cp);
        } else {
            // A character above U+FFFF becomes two units: U+1F600 leaves v = 0xF600, whose upper
            // bits 0x3D and lower ten bits 0x200 give D83D and DE00.
            const char32_t v = cp - utf8::kFirstSupplementary;
            appendUnit(utf16, utf8::kSurrogateFirst + (v >> kTenBits));
            appendUnit(utf16, utf8::kLowSurrogateFirst + (v & kTenBitMask));
        }
    }
    // n code units are 2n bytes, of which the first n are digested.
    return Md5OfBuffer(utf16.data(), utf16.size() / 2);
}

std::string Md5Hex(const Md5Digest& digest) {
    std::string out;
    out.reserve(digest.size() * 2);
    for (const std::uint8_t b : digest) {
        // The high half of the byte comes first, so 0x3A gives "3A".
        out += kHexDigits[b >> kNibbleBits];
        out += kHexDigits[b & kNibbleMask];
    }
    return out;
}

}  // namespace talvery::model
