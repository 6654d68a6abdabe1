// UTF-8 in one place: encoding and strict decoding of code points, and lengths and cuts
// counted in characters, so that no cut splits an accented letter.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace talvery::utf8 {

inline constexpr char32_t kMaxCodePoint = 0x10FFFF;
inline constexpr char32_t kSurrogateFirst = 0xD800;
inline constexpr char32_t kLowSurrogateFirst = 0xDC00;
inline constexpr char32_t kSurrogateLast = 0xDFFF;
inline constexpr char32_t kFirstSupplementary = 0x10000;

void appendUtf8(std::string& out, char32_t cp);

// Decodes one sequence at `i` and moves `i` past it; std::nullopt (and `i` unchanged) when
// the bytes there are not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& i);

bool isUtf8(std::string_view s);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// `s` with every byte that starts no well-formed sequence replaced by U+FFFD, as the decoders
// of received text do; valid text comes back unchanged.
std::string toValidUtf8(std::string_view s);

std::size_t characterCount(std::string_view s);
// The first / last `count` characters.
std::string_view leftCharacters(std::string_view s, std::size_t count);
std::string_view rightCharacters(std::string_view s, std::size_t count);
// The `count` characters that start at character `first` (from 0); fewer when `s` is shorter.
std::string characterSubstr(std::string_view s, std::size_t first, std::size_t count);

}  // namespace talvery::utf8
