// Cuts of UTF-8 texts counted in characters (code points), as the entity setters and the
// product-code rule of the printer links count them; a byte cut could split an accented letter.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talvery::model {

// The `count` characters of `s` that start at character `first` (from 0); fewer when `s` is
// shorter, empty when it has `first` characters or fewer.
std::string characterSubstr(std::string_view s, std::size_t first, std::size_t count);

}  // namespace talvery::model
