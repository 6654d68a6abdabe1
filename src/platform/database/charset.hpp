// What a site database can hold of the service's UTF-8 texts: the characters its encoding has,
// and never the character NUL.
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

// What making texts storable changed: characters the encoding lacks stored as "?", and NULs
// dropped.
struct Fitted {
    std::size_t replaced = 0;
    std::size_t dropped = 0;

    bool any() const noexcept { return replaced != 0 || dropped != 0; }
    Fitted& operator+=(const Fitted& o) noexcept {
        replaced += o.replaced;
        dropped += o.dropped;
        return *this;
    }
    friend Fitted operator-(Fitted a, const Fitted& b) noexcept {
        a.replaced -= b.replaced;
        a.dropped -= b.dropped;
        return a;
    }
};

// No PostgreSQL text holds NUL, in any encoding, and libpq would end the value at the first one
// (a bound value goes as a C string, its length ignored): every text bound for the server goes
// through fitText, which drops each NUL, so that the rest of the value is stored and the loss
// is counted.
bool holdsNul(std::string_view text) noexcept;
// `text` with its NULs dropped and, when `charset` is given, each character it lacks as "?".
Fitted fitText(std::string& text, const Charset* charset);
// Whether fitText would change `text`.
bool needsFitting(std::string_view text, const Charset* charset) noexcept;

// The log's words for a row or record whose texts lost characters, up to its table: "Caracteres
// sem equivalente na codificação <encoding> do banco gravados como "?" (<n>)" and/or
// "Caracteres nulos (NUL) retirados do texto, que o banco não grava (<n>)", joined by "; ".
// `charset` names the encoding (it is given whenever a character was replaced).
std::string describeFitted(const Fitted& fitted, const Charset* charset);

}  // namespace talvery::db
