// Character-counted cuts of UTF-8 texts.
#include "model/company/characters.hpp"

namespace talvery::model {

namespace {
// A byte that continues a multi-byte sequence (10xxxxxx) does not start a character.
bool startsCharacter(unsigned char byte) { return (byte & 0xC0U) != 0x80U; }

// The byte offset of character `n`, or s.size() when `s` has n characters or fewer.
std::size_t offsetOfCharacter(std::string_view s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!startsCharacter(static_cast<unsigned char>(s[i]))) continue;
        if (seen == n) return i;
        ++seen;
    }
    return s.size();
}
}  // namespace

std::string characterSubstr(std::string_view s, std::size_t first, std::size_t count) {
    const std::size_t begin = offsetOfCharacter(s, first);
    const std::string_view rest = s.substr(begin);
    return std::string(rest.substr(0, offsetOfCharacter(rest, count)));
}

}  // namespace talvery::model
