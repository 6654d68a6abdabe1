// Name conversions between snake case and camel case.
#include "framework/persistence/names.hpp"

#include "core/text.hpp"

namespace talvery::persistence {

// Converts names between snake case and camel case one character at a time, dropping information
// on the way: cid_1 becomes cid1, which converts back to cid1.
std::string SnakeParaCamel(std::string_view name) {
    if (name.find('_') == std::string_view::npos) return text::lowerAscii(name);
    std::string out;
    out.reserve(name.size());
    bool upperNext = false;
    for (char c : name) {
        if (c == '_') {
            // Only a flag is set, so doubled underscores act as one and a trailing one vanishes:
            // a__b_ gives aB.
            upperNext = true;
        } else if (upperNext) {
            out.push_back(text::upperAscii(c));
            upperNext = false;
        } else {
            out.push_back(text::lowerAscii(c));
        }
    }
    return out;
}

std::string CamelParaSnake(std::string_view name) {
    std::string out;
    // Room for one capital in two characters, since each capital adds an underscore; more capitals
    // just make the string grow.
    out.reserve(name.size() + name.size() / 2);
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            out.push_back('_');
            out.push_back(text::lowerAscii(c));
        } else {
            out.push_back(text::lowerAscii(c));
        }
    }
    return out;
}

}  // namespace talvery::persistence
