// A small scanner over JSON text, plain or quoted once inside another JSON string, that finds
// credential members and CAM/DAD columns and masks or cuts out their values.
#include "core/credentials.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "core/text.hpp"

namespace talvery::credentials {

namespace {

constexpr std::array<std::string_view, 6> kCredentialParts = {"senha", "password", "secret",
                                                              "token", "ativacao", "certificado"};
// For each letter, the credential parts (one bit each) that begin with it.
constexpr auto kPartsStartingWith = [] {
    std::array<unsigned, 256> parts{};
    for (std::size_t n = 0; n < kCredentialParts.size(); ++n) {
        parts[static_cast<unsigned char>(kCredentialParts[n].front())] |= 1u << n;
    }
    return parts;
}();
constexpr std::string_view kPin = "pin";
// Secrets whose names fit no pattern: the SAT and fiscal-module activation and request keys,
// the technical-responsible hash, the fingerprint template.
constexpr std::array<std::string_view, 5> kNamedSecrets = {
    "sae_tx_chave_ac", "sae_ds_mfe_chave_requisicao", "sae_ds_mfe_chave_acesso_validador",
    "psf_ds_hash_csrt", "bio_ds_digital"};

constexpr std::string_view kCam = "CAM";
constexpr std::string_view kDad = "DAD";
constexpr std::string_view kPlainQuote = "\"";
constexpr std::string_view kNestedQuote = "\\\"";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Called for every character of every logged text: kept here, where it can be inlined.
constexpr char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `s` holds `quote` at `i`, compared character by character (quotes are one or two).
bool quoteStandsAt(std::string_view s, std::size_t i, std::string_view quote) {
    if (i > s.size() || s.size() - i < quote.size()) return false;
    for (std::size_t c = 0; c < quote.size(); ++c) {
        if (s[i + c] != quote[c]) return false;
    }
    return true;
}

std::size_t skipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && isBlank(s[i])) ++i;
    return i;
}

// Where a string token may open at or after `i`: the next quote or backslash. Everything
// before it is copied or skipped as it is, which keeps long packets from being walked
// character by character.
std::size_t nextQuoteCandidate(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] != '"' && s[i] != '\\') ++i;
    return i;
}

bool isAsciiLetter(char c) { return lowered(c) >= 'a' && lowered(c) <= 'z'; }

// Whether `word` stands anywhere in `s`, in any case.
bool containsIgnoringCase(std::string_view s, std::string_view word) {
    if (word.empty()) return true;
    // A character of the word that has no other case ("_", a digit) is found by memchr, far
    // faster than trying the word at every letter of the text.
    std::size_t anchor = 0;
    while (anchor < word.size() && isAsciiLetter(word[anchor])) ++anchor;
    if (anchor < word.size()) {
        for (std::size_t from = anchor; from < s.size();) {
            const void* hit = std::memchr(s.data() + from, word[anchor], s.size() - from);
            if (hit == nullptr) return false;
            const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - s.data());
            // The letter before the anchor first: most hits are some other name's "_".
            if (at >= anchor && (anchor == 0 || lowered(s[at - 1]) == lowered(word[anchor - 1])) &&
                text::equalsIgnoreCase(s.substr(at - anchor, word.size()), word)) {
                return true;
            }
            from = at + 1;
        }
        return false;
    }
    // The first two letters before the whole word: a text holds many of its first letters.
    const char first = lowered(word.front());
    const bool two = word.size() > 1;
    const char second = two ? lowered(word[1]) : '\0';
    for (std::size_t at = 0; at + word.size() <= s.size(); ++at) {
        if (lowered(s[at]) != first || (two && lowered(s[at + 1]) != second)) continue;
        if (text::equalsIgnoreCase(s.substr(at, word.size()), word)) return true;
    }
    return false;
}

// The login members' names as the scan below compares them, in lower case.
constexpr std::array<std::string_view, kLoginMembers.size()> kLoginWords = {"usu_ds_login",
                                                                            "usu_ds_senha"};
static_assert(std::ranges::equal(kLoginMembers, kLoginWords,
                                 [](std::string_view a, std::string_view b) {
                                     return std::ranges::equal(a, b, [](char x, char y) {
                                         return lowered(x) == lowered(y);
                                     });
                                 }),
              "the scan looks for every login member");

// Every name isCredentialName accepts holds one of the first words, in any case: a credential
// part, the word pin, a named secret. A text holding none of them has nothing to mask; one
// holding none of the login words either has nothing to cut out.
constexpr std::size_t kMaskWords = kCredentialParts.size() + 1 + kNamedSecrets.size();
constexpr auto kCredentialWords = [] {
    std::array<std::string_view, kMaskWords + kLoginWords.size()> words{};
    std::size_t n = 0;
    for (const auto part : kCredentialParts) words[n++] = part;
    words[n++] = kPin;
    for (const auto secret : kNamedSecrets) words[n++] = secret;
    for (const auto login : kLoginWords) words[n++] = login;
    return words;
}();
constexpr std::uint32_t kMaskWordBits = (1u << kMaskWords) - 1;

// Every word is at least three letters long, so the text is tried only at even positions: a
// word starting at an even position has its first two letters there, one starting at an odd
// position its second and third. Bit n stands for word n starting at the position, bit
// kLater + n for word n starting one before it.
constexpr std::size_t kLater = 16;
static_assert(kCredentialWords.size() <= kLater, "one bit per word and form");
static_assert(std::ranges::all_of(kCredentialWords,
                                  [](std::string_view w) { return w.size() >= 3; }),
              "the even positions find only words of three letters or more");

// For each byte, in either case, the words whose letter `position` it is (bit n) and whose
// letter `position` + 1 it is (bit kLater + n).
constexpr std::array<std::uint32_t, 256> wordsWithLetterAt(std::size_t position) {
    std::array<std::uint32_t, 256> words{};
    const auto mark = [&words](char c, std::uint32_t bit) {
        words[static_cast<unsigned char>(c)] |= bit;
        if (c >= 'a' && c <= 'z') words[static_cast<unsigned char>(c - 'a' + 'A')] |= bit;
    };
    for (std::size_t n = 0; n < kCredentialWords.size(); ++n) {
        mark(kCredentialWords[n][position], 1u << n);
        mark(kCredentialWords[n][position + 1], 1u << (kLater + n));
    }
    return words;
}
constexpr auto kWordsAtFirst = wordsWithLetterAt(0);
constexpr auto kWordsAtSecond = wordsWithLetterAt(1);
constexpr std::uint32_t kStartingHere = (1u << kLater) - 1;

// Whether one of the words `wanted` (a bit each, as in kCredentialWords) stands anywhere in `s`.
// Every logged line comes here, so every second position costs two table look-ups; a word is
// compared whole only where its letters fit.
bool holdsWord(std::string_view s, std::uint32_t wanted) {
    const std::uint32_t bothForms = wanted | (wanted << kLater);
    for (std::size_t at = 0; at + 1 < s.size(); at += 2) {
        std::uint32_t words = kWordsAtFirst[static_cast<unsigned char>(s[at])] &
                              kWordsAtSecond[static_cast<unsigned char>(s[at + 1])] & bothForms;
        if (at == 0) words &= kStartingHere;
        while (words != 0) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(words));
            words &= words - 1;
            const bool here = bit < kLater;
            const std::string_view word = kCredentialWords[here ? bit : bit - kLater];
            const std::size_t start = here ? at : at - 1;
            // The one letter the tables did not test first: most candidates end there.
            const std::size_t other = here ? 2 : 0;
            if (start + word.size() > s.size() || lowered(s[start + other]) != word[other])
                continue;
            if (text::equalsIgnoreCase(s.substr(start, word.size()), word)) return true;
        }
    }
    return false;
}

bool holdsCredentialWord(std::string_view s) { return holdsWord(s, kMaskWordBits); }

// The quote a string token opens with at `i`: "\"" in plain JSON, "\\\"" inside another JSON
// string; empty when none opens there.
std::string_view quoteAt(std::string_view s, std::size_t i) {
    if (quoteStandsAt(s, i, kNestedQuote)) return kNestedQuote;
    if (quoteStandsAt(s, i, kPlainQuote)) return kPlainQuote;
    return {};
}

// The end (one past the closing quote) of the string opening at `i` with `quote`, or nullopt
// when it does not end. Inside another string every character of the inner JSON is one outer
// character or one outer escape.
std::optional<std::size_t> stringEnd(std::string_view s, std::size_t i, std::string_view quote) {
    if (!quoteStandsAt(s, i, quote)) return std::nullopt;
    i += quote.size();
    const bool nested = quote.size() > 1;
    if (!nested) {
        // Plain JSON, the form of nearly every logged text: a backslash takes the next
        // character with it.
        while (i < s.size()) {
            const char c = s[i++];
            if (c == '"') return i;
            if (c == '\\' && i++ >= s.size()) return std::nullopt;
        }
        return std::nullopt;
    }
    bool escaped = false;
    while (i < s.size()) {
        char inner = s[i];
        if (nested && inner == '\\') {
            if (i + 1 >= s.size()) return std::nullopt;
            inner = s[i + 1];
            if (inner != '\\' && inner != '"') inner = ' ';  // \n, \t, \u...: plain characters
            i += 2;
        } else {
            if (nested && inner == '"') return std::nullopt;  // the outer string ended first
            ++i;
        }
        if (escaped) {
            escaped = false;
        } else if (inner == '\\') {
            escaped = true;
        } else if (inner == '"') {
            return i;
        }
    }
    return std::nullopt;
}

// The end of a bare scalar (number, true, false, null) starting at `i`.
std::size_t bareEnd(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != '"' &&
           s[i] != '\\' && !isBlank(s[i])) {
        ++i;
    }
    return i;
}

// The end of any value starting at `i`: a string, a scalar, or a whole object or array.
std::optional<std::size_t> valueEnd(std::string_view s, std::size_t i, std::string_view quote) {
    if (i >= s.size()) return std::nullopt;
    if (quoteStandsAt(s, i, quote)) return stringEnd(s, i, quote);
    if (s[i] != '{' && s[i] != '[') {
        const std::size_t end = bareEnd(s, i);
        return end == i ? std::nullopt : std::optional(end);
    }
    int depth = 0;
    while (i < s.size()) {
        if (quoteStandsAt(s, i, quote)) {
            const auto end = stringEnd(s, i, quote);
            if (!end) return std::nullopt;
            i = *end;
            continue;
        }
        if (s[i] == '{' || s[i] == '[') ++depth;
        if (s[i] == '}' || s[i] == ']') --depth;
        ++i;
        if (depth == 0) return i;
    }
    return std::nullopt;
}

// A string token's content between its quotes, as written.
std::string_view contentOf(std::string_view s, std::size_t begin, std::size_t end,
                           std::string_view quote) {
    return s.substr(begin + quote.size(), end - begin - 2 * quote.size());
}

// Masks the scalar value at `i` into `out`; returns where the value ends, or nullopt when the
// value is no scalar or says nothing (null, true, false) and stays.
std::optional<std::size_t> maskScalar(std::string_view s, std::size_t i, std::string_view quote,
                                      std::string& out) {
    if (i >= s.size()) return std::nullopt;
    std::size_t end = 0;
    if (quoteStandsAt(s, i, quote)) {
        end = stringEnd(s, i, quote).value_or(s.size());  // unterminated: masked to the end
    } else if (s[i] == '{' || s[i] == '[') {
        return std::nullopt;  // objects and arrays are walked member by member
    } else {
        end = bareEnd(s, i);
        const std::string_view bare = s.substr(i, end - i);
        if (end == i || bare == "null" || bare == "true" || bare == "false") return std::nullopt;
    }
    out += quote;
    out += kMask;
    out += quote;
    return end;
}

// The names of a CAM array at `i`, whether each is a credential; the array's end in `end`.
std::vector<bool> camColumns(std::string_view s, std::size_t i, std::string_view quote) {
    std::vector<bool> credential;
    if (i >= s.size() || s[i] != '[') return credential;
    i = skipBlanks(s, i + 1);
    while (i < s.size() && s[i] != ']') {
        const auto end = valueEnd(s, i, quote);
        if (!end) return {};
        credential.push_back(quoteStandsAt(s, i, quote) &&
                             isCredentialName(contentOf(s, i, *end, quote)));
        i = skipBlanks(s, *end);
        if (i < s.size() && s[i] == ',') i = skipBlanks(s, i + 1);
    }
    return credential;
}

// Copies the DAD array at `i` into `out` with the credential columns' values masked; returns
// its end, or nullopt (nothing copied) when it is no well-formed array.
std::optional<std::size_t> maskDad(std::string_view s, std::size_t i, std::string_view quote,
                                   const std::vector<bool>& credential, std::string& out) {
    const auto whole = valueEnd(s, i, quote);
    if (!whole || s[i] != '[') return std::nullopt;
    std::string copy;
    std::size_t j = i;
    const auto copyTo = [&](std::size_t to) {
        copy.append(s.substr(j, to - j));
        j = to;
    };
    // One element at `at`, masked when `column` is a credential; returns its end.
    const auto element = [&](std::size_t at, std::size_t column) -> std::optional<std::size_t> {
        copyTo(at);
        if (column < credential.size() && credential[column]) {
            if (const auto end = maskScalar(s, at, quote, copy)) return j = *end;
        }
        const auto end = valueEnd(s, at, quote);
        if (end) copyTo(*end);
        return end;
    };
    std::size_t k = skipBlanks(s, i + 1);
    while (k < *whole - 1) {
        if (s[k] == '[') {
            copyTo(k + 1);
            std::size_t column = 0;
            k = skipBlanks(s, k + 1);
            while (k < s.size() && s[k] != ']') {
                const auto end = element(k, column++);
                if (!end) return std::nullopt;
                k = skipBlanks(s, *end);
                if (k < s.size() && s[k] == ',') k = skipBlanks(s, k + 1);
            }
            ++k;
        } else {
            // A bare row of a single-column CAM.
            const auto end = element(k, credential.size() == 1 ? 0 : credential.size());
            if (!end) return std::nullopt;
            k = *end;
        }
        k = skipBlanks(s, k);
        if (k < s.size() && s[k] == ',') k = skipBlanks(s, k + 1);
    }
    copyTo(*whole);
    out += copy;
    return *whole;
}

}  // namespace

bool isCredentialName(std::string_view name) {
    // Every member name of every logged packet comes here: a short one is lowered on the stack.
    constexpr std::size_t kShortName = 64;
    std::array<char, kShortName> buffer{};
    std::string longName;
    std::string_view lower;
    if (name.size() <= buffer.size()) {
        for (std::size_t k = 0; k < name.size(); ++k) buffer[k] = lowered(name[k]);
        lower = std::string_view(buffer.data(), name.size());
    } else {
        longName = text::lowerAscii(name);
        lower = longName;
    }
    // One pass over the name, trying the parts only where their first letter stands.
    for (std::size_t k = 0; k < lower.size(); ++k) {
        const unsigned candidates = kPartsStartingWith[static_cast<unsigned char>(lower[k])];
        if (candidates == 0) continue;
        const std::string_view rest = lower.substr(k);
        for (std::size_t n = 0; n < kCredentialParts.size(); ++n) {
            // The second letter first: most names hold a part's first letter, few its second.
            const std::string_view part = kCredentialParts[n];
            if ((candidates & (1u << n)) != 0 && rest.size() >= part.size() && rest[1] == part[1] &&
                rest.starts_with(part)) {
                return true;
            }
        }
    }
    for (const auto secret : kNamedSecrets) {
        if (lower == secret) return true;
    }
    // "pin" as a word of its own at the end: after "_", at the start, or as a camel-case word
    // (nfePin); not the end of another word (tok_ds_spin, shippin).
    if (!lower.ends_with(kPin)) return false;
    const std::size_t at = lower.size() - kPin.size();
    if (at == 0 || name[at - 1] == '_') return true;
    return name[at] == 'P' && (isLower(name[at - 1]) || isDigit(name[at - 1]));
}

std::string maskJson(std::string_view s) {
    // Masking changes only values named by a credential word: without one the text stays.
    if (!holdsCredentialWord(s)) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::vector<bool> camCredential;  // the last CAM's columns, for the DAD that follows
    std::size_t i = 0;
    while (i < s.size()) {
        const std::string_view quote = quoteAt(s, i);
        if (quote.empty()) {
            const std::size_t next = nextQuoteCandidate(s, i + 1);
            out.append(s.substr(i, next - i));
            i = next;
            continue;
        }
        const auto end = stringEnd(s, i, quote);
        if (!end) {
            out.append(s.substr(i));
            break;
        }
        const std::string_view name = contentOf(s, i, *end, quote);
        const std::size_t colon = skipBlanks(s, *end);
        if (colon >= s.size() || s[colon] != ':') {
            // A string value may hold JSON of its own (an error report, a stored packet).
            if (quote == kPlainQuote) {
                out += quote;
                // Without a quote inside, no member can open in it: it stays as it is.
                if (nextQuoteCandidate(name, 0) == name.size()) {
                    out += name;
                } else {
                    out += maskJson(name);
                }
                out += quote;
            } else {
                out.append(s.substr(i, *end - i));
            }
            i = *end;
            continue;
        }
        out.append(s.substr(i, *end - i));
        i = *end;
        const std::size_t value = skipBlanks(s, colon + 1);
        if (isCredentialName(name)) {
            std::string masked;
            if (const auto valueEnd = maskScalar(s, value, quote, masked)) {
                out.append(s.substr(i, value - i));
                out += masked;
                i = *valueEnd;
            }
        } else if (name == kCam) {
            camCredential = camColumns(s, value, quote);
        } else if (name == kDad && !camCredential.empty()) {
            bool any = false;
            for (const bool c : camCredential) any = any || c;
            if (!any) continue;
            std::string masked;
            if (const auto dadEnd = maskDad(s, value, quote, camCredential, masked)) {
                out.append(s.substr(i, value - i));
                out += masked;
                i = *dadEnd;
            }
        }
    }
    return out;
}

bool mayChangeForLog(std::string_view text) {
    return holdsWord(text, (1u << kCredentialWords.size()) - 1);
}

std::string removeMembers(std::string_view text, std::initializer_list<std::string_view> names) {
    std::string out(text);
    // A member can be named so only where the name stands in the text; most texts hold none.
    bool anyNamed = false;
    for (const auto n : names) anyNamed = anyNamed || containsIgnoringCase(out, n);
    if (!anyNamed) return out;
    std::size_t i = 0;
    while (i < out.size()) {
        const std::string_view quote = quoteAt(out, i);
        std::optional<std::size_t> memberEnd;
        if (!quote.empty()) {
            if (const auto keyEnd = stringEnd(out, i, quote)) {
                const std::string_view name = contentOf(out, i, *keyEnd, quote);
                bool listed = false;
                for (const auto n : names) listed = listed || text::equalsIgnoreCase(name, n);
                const std::size_t colon = skipBlanks(out, *keyEnd);
                if (listed && colon < out.size() && out[colon] == ':') {
                    const std::size_t value = skipBlanks(out, colon + 1);
                    if (value < out.size() && out[value] != '{' && out[value] != '[') {
                        memberEnd = valueEnd(out, value, quote);
                    }
                }
            }
        }
        if (!memberEnd) {
            i = nextQuoteCandidate(out, i + 1);
            continue;
        }
        std::size_t begin = i;
        std::size_t end = *memberEnd;
        const std::size_t after = skipBlanks(out, end);
        if (after < out.size() && out[after] == ',') {
            end = after + 1;  // the comma that follows
        } else {
            std::size_t before = begin;
            while (before > 0 && isBlank(out[before - 1])) --before;
            if (before > 0 && out[before - 1] == ',') begin = before - 1;  // the one before
        }
        out.erase(begin, end - begin);
        i = begin;
    }
    return out;
}

}  // namespace talvery::credentials
