// What a site database's encoding can hold of the service's UTF-8 texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talvery::db {

// The characters of one single-byte server encoding (WIN1252, LATIN1, KOI8R...). The server
// refuses a whole statement that holds a character its encoding lacks; the site's Windows
// programs store each such character as "?", and so does the service.
class Charset {
  public:
    // The charset of a server encoding as PostgreSQL names it; nullptr when every character
    // goes through (UTF8, SQL_ASCII) or the encoding is not a single-byte one.
    static const Charset* ofServerEncoding(std::string_view encoding);

    const std::string& name() const noexcept { return name_; }
    // Whether `text` holds a character this charset lacks (a cheap first look).
    bool lacksAny(std::string_view text) const noexcept;
    // Each character of `text` (UTF-8) this charset lacks replaced by "?"; how many were.
    // Bytes that are no UTF-8 are left as they are, for the server to refuse.
    std::size_t fit(std::string& text) const;

  private:
    Charset(std::string name, std::vector<char32_t> held);
    bool holds(char32_t c) const noexcept;

    std::string name_;
    std::vector<char32_t> held_;  // the non-ASCII characters it holds, sorted
};

}  // namespace talvery::db
