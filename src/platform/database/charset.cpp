// The single-byte encodings' characters, read from the C library's own code-page tables.
#include "platform/database/charset.hpp"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace talvery::db {

namespace {

// PostgreSQL's single-byte server encodings and the C library's name for each.
struct KnownEncoding {
    // Compared exactly, case included. It views a literal, so it can also serve as a map key for
    // the life of the process.
    std::string_view server;
    // A plain C string because iconv_open needs a terminating zero.
    const char* library;
};
// The numbers in the two names do not always agree: LATIN5 is ISO-8859-9, and LATIN9 is
// ISO-8859-15. An encoding not listed, such as UTF8, gets no Charset.
constexpr std::array kSingleByte{
    KnownEncoding{"WIN1250", "WINDOWS-1250"},  KnownEncoding{"WIN1251", "WINDOWS-1251"},
    KnownEncoding{"WIN1252", "WINDOWS-1252"},  KnownEncoding{"WIN1253", "WINDOWS-1253"},
    KnownEncoding{"WIN1254", "WINDOWS-1254"},  KnownEncoding{"WIN1255", "WINDOWS-1255"},
    KnownEncoding{"WIN1256", "WINDOWS-1256"},  KnownEncoding{"WIN1257", "WINDOWS-1257"},
    KnownEncoding{"WIN1258", "WINDOWS-1258"},  KnownEncoding{"WIN866", "CP866"},
    KnownEncoding{"WIN874", "CP874"},          KnownEncoding{"LATIN1", "ISO-8859-1"},
    KnownEncoding{"LATIN2", "ISO-8859-2"},     KnownEncoding{"LATIN3", "ISO-8859-3"},
    KnownEncoding{"LATIN4", "ISO-8859-4"},     KnownEncoding{"LATIN5", "ISO-8859-9"},
    KnownEncoding{"LATIN6", "ISO-8859-10"},    KnownEncoding{"LATIN7", "ISO-8859-13"},
    KnownEncoding{"LATIN8", "ISO-8859-14"},    KnownEncoding{"LATIN9", "ISO-8859-15"},
    KnownEncoding{"LATIN10", "ISO-8859-16"},   KnownEncoding{"ISO_8859_5", "ISO-8859-5"},
    KnownEncoding{"ISO_8859_6", "ISO-8859-6"}, KnownEncoding{"ISO_8859_7", "ISO-8859-7"},
    KnownEncoding{"ISO_8859_8", "ISO-8859-8"}, KnownEncoding{"KOI8R", "KOI8-R"},
    KnownEncoding{"KOI8U", "KOI8-U"},
};

// One ASCII byte, so a replacement never makes the text longer.
constexpr char kReplacement = '?';
constexpr unsigned char kFirstNonAscii = 0x80;

// The characters bytes 0x80..0xFF of `library` stand for; empty when the library lacks it.
std::vector<char32_t> nonAsciiOf(const char* library) {
    std::vector<char32_t> held;
    // Naming the byte order keeps iconv from writing a byte order mark, so one character is
    // exactly four bytes.
    iconv_t cd = iconv_open("UTF-32LE", library);
    // iconv_open reports failure as -1, not as a null pointer.
    if (cd == reinterpret_cast<iconv_t>(-1)) return held;
    for (unsigned b = kFirstNonAscii; b <= 0xFF; ++b) {
        char in = static_cast<char>(b);
        std::array<unsigned char, 8> out{};
        char* inp = &in;
        std::size_t inLeft = 1;
        char* outp = reinterpret_cast<char*>(out.data());
        std::size_t outLeft = out.size();
        // Returns the converter to its initial state, so that no byte is affected by the one
        // before it.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) continue;
        if (out.size() - outLeft != 4) continue;  // a byte the code page leaves undefined
        // Lowest byte first: 0x80 in WIN1252 gives AC 20 00 00, which is U+20AC, the euro sign.
        // The cast keeps the top byte from being shifted into the sign bit of an int.
        const char32_t c = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                                 (static_cast<unsigned>(out[3]) << 24));
        if (c >= kFirstNonAscii) held.push_back(c);
    }
    iconv_close(cd);
    // Code page order is not code point order: in WIN1252, 0x80 is U+20AC but 0xA0 is U+00A0. The
    // binary search in holds needs them ascending.
    std::sort(held.begin(), held.end());
    return held;
}

// One UTF-8 character at `i`: its code point and length; length 0 when the bytes are no UTF-8.
std::pair<char32_t, std::size_t> decodeAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t c = 0;
    // The lead byte's high bits give the length, its low bits the start of the code point. For C3
    // A9, 0x1F leaves 3, and (3 << 6) | 0x29 is 0xE9, "é".
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        // A continuation byte ends here, and so does ASCII, which is why callers handle ASCII
        // before decoding.
        return {0, 0};
    }
    // A character cut off by the end of the text; checked before its remaining bytes are read.
    if (i + length > s.size()) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {0, 0};
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    return {c, length};
}

}  // namespace

// `held` must already be in ascending order.
Charset::Charset(std::string name, std::vector<char32_t> held)
    : name_(std::move(name)), held_(std::move(held)) {}

// A null result means no check is possible. Otherwise the process keeps ownership and the pointer
// stays valid, since entries are never erased.
const Charset* Charset::ofServerEncoding(std::string_view encoding) {
    const auto known = std::find_if(kSingleByte.begin(), kSingleByte.end(),
                                    [&](const KnownEncoding& k) { return k.server == encoding; });
    if (known == kSingleByte.end()) return nullptr;
    // Built once per encoding and kept for the process: a few hundred bytes each.
    static std::mutex mutex;
    static std::map<std::string_view, std::unique_ptr<Charset>> built;
    // Held through the build as well, so two threads cannot build the same entry.
    std::lock_guard lock(mutex);
    // Keyed by the table's own name, because the caller's `encoding` may not outlive the call. A
    // failed build leaves the slot null, and the next call tries again.
    auto& slot = built[known->server];
    if (!slot) {
        std::vector<char32_t> held = nonAsciiOf(known->library);
        // Without the C library's table nothing can be told: the server decides, as before.
        if (held.empty()) return nullptr;
        slot.reset(new Charset(std::string(known->server), std::move(held)));
    }
    return slot.get();
}

// False for ASCII too, which the list leaves out; callers must test for it first.
bool Charset::holds(char32_t c) const noexcept {
    return std::binary_search(held_.begin(), held_.end(), c);
}

bool Charset::lacksAny(std::string_view text) const noexcept {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < kFirstNonAscii) {
            ++i;
            continue;
        }
        const auto [c, length] = decodeAt(text, i);
        if (length == 0) {
            // Malformed bytes are stepped over one at a time and do not count as lacking.
            ++i;
            continue;
        }
        if (!holds(c)) return true;
        i += length;
    }
    return false;
}

std::size_t Charset::fit(std::string& text) const {
    // Text that already fits is left untouched, without a copy.
    if (!lacksAny(text)) return 0;
    std::string out;
    out.reserve(text.size());
    std::size_t replaced = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < kFirstNonAscii) {
            out.push_back(text[i++]);
            continue;
        }
        const auto [c, length] = decodeAt(text, i);
        if (length == 0) {
            out.push_back(text[i++]);
            continue;
        }
        if (holds(c)) {
            out.append(text, i, length);
        } else {
            // One mark per character, not per byte: with LATIN1, "a€" (four bytes) becomes "a?"
            // and counts 1.
            out.push_back(kReplacement);
            ++replaced;
        }
        i += length;
    }
    text = std::move(out);
    return replaced;
}

bool holdsNul(std::string_view text) noexcept { return text.find('\0') != std::string_view::npos; }

// Lets a caller holding read-only text learn whether fitText would change it.
bool needsFitting(std::string_view text, const Charset* charset) noexcept {
    return holdsNul(text) || (charset != nullptr && charset->lacksAny(text));
}

Fitted fitText(std::string& text, const Charset* charset) {
    Fitted fitted;
    // NULs go first, and even without a charset. Removing one can join bytes into a character (C3
    // 00 A9 becomes "é"), so the charset must see the text as it will be stored.
    if (holdsNul(text)) {
        const std::size_t before = text.size();
        std::erase(text, '\0');
        fitted.dropped = before - text.size();
    }
    if (charset != nullptr) fitted.replaced = charset->fit(text);
    return fitted;
}

// Empty when nothing was changed.
std::string describeFitted(const Fitted& fitted, const Charset* charset) {
    std::string out;
    if (fitted.replaced != 0) {
        out = "Caracteres sem equivalente na codificação " +
              (charset != nullptr ? charset->name() : std::string("do banco")) +
              " do banco gravados como \"?\" (" + std::to_string(fitted.replaced) + ")";
    }
    if (fitted.dropped != 0) {
        // Starts the sentence, or continues it in lower case after the replacement part.
        out += out.empty() ? "Caracteres" : "; caracteres";
        out += " nulos (NUL) retirados do texto, que o banco não grava (" +
               std::to_string(fitted.dropped) + ")";
    }
    return out;
}

}  // namespace talvery::db
