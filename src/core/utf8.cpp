// UTF-8 encoding, decoding and character-counted cuts.
#include "core/utf8.hpp"

#include <cstdint>
#include <cstring>

namespace talvery::utf8 {

namespace {
// A byte that continues a multi-byte sequence (10xxxxxx) does not start a character.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }

// The byte offset of character `n`, or s.size() when `s` has n characters or fewer.
std::size_t offsetOfCharacter(std::string_view s, std::size_t n) {
    // Characters count from 0, so the test comes before the increment. In "é1", character 1 starts
    // at byte 2, because the second byte of "é" is skipped.
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!startsCharacter(s[i])) continue;
        if (seen == n) return i;
        ++seen;
    }
    return s.size();
}
}  // namespace

// Each continuation byte carries six bits and the lead byte the rest, with its top bits telling
// the length. U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC. The code point is written as
// given, so ruling out surrogates and values above kMaxCodePoint is up to the caller.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < kFirstSupplementary) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The caller must pass i below s.size(), as the lead byte is read at once. i moves only on
// success, which lets toValidUtf8 choose how far to skip after a failure.
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length. A smaller result is an overlong form: C0 80
    // would decode to 0, below 0x80, and is refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = kFirstSupplementary;
    } else {
        return std::nullopt;
    }
    if (i + length > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > kMaxCodePoint || (cp >= kSurrogateFirst && cp <= kSurrogateLast)) {
        return std::nullopt;
    }
    i += length;
    return cp;
}

bool isUtf8(std::string_view s) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    for (std::size_t i = 0; i < s.size();) {
        // Plain ASCII, most of any reply, needs no decoding: eight bytes are checked at once.
        std::uint64_t word;
        if (s.size() - i >= sizeof word) {
            // memcpy reads the word at any alignment, and the mask tests the top bit of each byte,
            // so byte order does not matter. A word with a high bit falls through to the
            // single-byte steps.
            std::memcpy(&word, s.data() + i, sizeof word);
            if ((word & kHighBits) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        if (!decodeUtf8(s, i)) return false;
    }
    return true;
}

std::string toValidUtf8(std::string_view s) {
    if (isUtf8(s)) return std::string(s);
    std::string out;
    // Room for growth: a replaced byte becomes the three bytes of U+FFFD.
    out.reserve(s.size() + s.size() / 2);
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        if (decodeUtf8(s, i)) {
            out.append(s.substr(start, i - start));
        } else {
            appendUtf8(out, kReplacementCharacter);
            // Skipping a single byte lets decoding resume at the next possible start: E2 82 41
            // gives two replacement characters and then "A", not one that swallows the letter.
            ++i;
        }
    }
    return out;
}

std::size_t characterCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += startsCharacter(c) ? 1 : 0;
    return n;
}

std::string_view leftCharacters(std::string_view s, std::size_t count) {
    return s.substr(0, offsetOfCharacter(s, count));
}

std::string_view rightCharacters(std::string_view s, std::size_t count) {
    const std::size_t total = characterCount(s);
    // Without this return the unsigned subtraction below would wrap when fewer than count
    // characters exist.
    if (total <= count) return s;
    return s.substr(offsetOfCharacter(s, total - count));
}

std::string characterSubstr(std::string_view s, std::size_t first, std::size_t count) {
    // The offset is at most s.size(), so substr does not throw; a start past the end gives an
    // empty string.
    const std::string_view rest = s.substr(offsetOfCharacter(s, first));
    return std::string(rest.substr(0, offsetOfCharacter(rest, count)));
}

}  // namespace talvery::utf8
