// Character-wise helpers over UTF-8 texts for the shared routines: lengths and cuts counted in
// characters, and case-insensitive equality for the letters Portuguese uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace talvery::utils::detail {

inline bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

inline std::size_t characterCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += isContinuationByte(c) ? 0 : 1;
    return n;
}

// The first `count` characters.
inline std::string_view leftCharacters(std::string_view s, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (isContinuationByte(s[i])) continue;
        if (seen == count) return s.substr(0, i);
        ++seen;
    }
    return s;
}

// The last `count` characters.
inline std::string_view rightCharacters(std::string_view s, std::size_t count) {
    const std::size_t total = characterCount(s);
    if (total <= count) return s;
    std::size_t skip = total - count;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!isContinuationByte(s[i])) {
            if (skip == 0) break;
            --skip;
        }
        ++i;
    }
    return s.substr(i);
}

// Lower-case folding of ASCII and of the Latin-1 capitals (À to Þ, not ×), which in UTF-8 are
// 0xC3 followed by 0x80..0x9E; the lower-case forms are the same pair with 0x20 added.
inline std::string foldCase(std::string_view s) {
    constexpr unsigned char kLatinLead = 0xC3;
    constexpr unsigned char kFirstCapital = 0x80;
    constexpr unsigned char kLastCapital = 0x9E;
    constexpr unsigned char kMultiplicationSign = 0x97;
    constexpr unsigned char kCaseOffset = 0x20;
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + kCaseOffset);
        } else if (i > 0 && static_cast<unsigned char>(out[i - 1]) == kLatinLead &&
                   c >= kFirstCapital && c <= kLastCapital && c != kMultiplicationSign) {
            out[i] = static_cast<char>(c + kCaseOffset);
        }
    }
    return out;
}

inline bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && foldCase(a) == foldCase(b);
}

}  // namespace talvery::utils::detail
