// A small scanner that finds the credential members in JSON text, plain or quoted once inside
// another JSON string, and cuts them out with one separating comma.
#include "service/credentials.hpp"

#include <array>
#include <cctype>
#include <optional>

namespace talvery::service {

namespace {

constexpr std::array<std::string_view, 2> kCredentialMembers{"USU_DS_LOGIN", "USU_DS_SENHA"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t skipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && isBlank(s[i])) ++i;
    return i;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The end (one past the closing quote) of the string starting at `i` with `quote` ("\"" in
// plain JSON, "\\\"" inside another JSON string), or nullopt when it does not end. Inside another
// string every character of the inner JSON is one outer character or one outer escape.
std::optional<std::size_t> stringEnd(std::string_view s, std::size_t i, std::string_view quote) {
    if (s.substr(i, quote.size()) != quote) return std::nullopt;
    i += quote.size();
    const bool nested = quote.size() > 1;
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

// The end of a scalar value (string, number, true, false, null) starting at `i`.
std::optional<std::size_t> valueEnd(std::string_view s, std::size_t i, std::string_view quote) {
    if (i >= s.size()) return std::nullopt;
    if (s.substr(i, quote.size()) == quote) return stringEnd(s, i, quote);
    std::size_t j = i;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '-' ||
                            s[j] == '+' || s[j] == '.')) {
        ++j;
    }
    if (j == i) return std::nullopt;
    return j;
}

struct Member {
    std::size_t begin;
    std::size_t end;
};

// A credential member whose key starts at `i`.
std::optional<Member> credentialAt(std::string_view s, std::size_t i) {
    for (std::string_view quote : {std::string_view("\\\""), std::string_view("\"")}) {
        if (s.substr(i, quote.size()) != quote) continue;
        const auto keyEnd = stringEnd(s, i, quote);
        if (!keyEnd) return std::nullopt;
        const auto name = s.substr(i + quote.size(), *keyEnd - i - 2 * quote.size());
        bool credential = false;
        for (auto member : kCredentialMembers) credential |= equalsIgnoringCase(name, member);
        if (!credential) return std::nullopt;
        std::size_t j = skipBlanks(s, *keyEnd);
        if (j >= s.size() || s[j] != ':') return std::nullopt;
        const auto end = valueEnd(s, skipBlanks(s, j + 1), quote);
        if (!end) return std::nullopt;
        return Member{i, *end};
    }
    return std::nullopt;
}

}  // namespace

std::string MascararCredenciais(std::string_view text) {
    std::string out(text);
    std::size_t i = 0;
    while (i < out.size()) {
        const auto member = (out[i] == '"' || out[i] == '\\') ? credentialAt(out, i) : std::nullopt;
        if (!member) {
            ++i;
            continue;
        }
        std::size_t begin = member->begin;
        std::size_t end = member->end;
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

}  // namespace talvery::service
