// SQL string literals for the few statements whose text must carry a value (ALTER ROLE ...
// PASSWORD, ALTER DATABASE ... SET): values that cannot be bound parameters there.
#pragma once

#include <string>
#include <string_view>

namespace talvery::service {

// The text between single quotes with each quote doubled; every connection of ours has
// standard_conforming_strings on, so a backslash is an ordinary character.
inline std::string literalSql(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out.push_back('\'');
        out.push_back(c);
    }
    out.push_back('\'');
    return out;
}

}  // namespace talvery::service
