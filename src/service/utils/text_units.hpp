// Character-wise helpers over UTF-8 texts for the shared routines: lengths and cuts counted in
// characters, and case-insensitive equality for the letters Portuguese uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/utf8.hpp"

namespace talvery::utils::detail {

using utf8::characterCount;
using utf8::leftCharacters;
using utf8::rightCharacters;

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
