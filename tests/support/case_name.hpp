// Readable names for the cases of parameterised tests. GoogleTest accepts only letters, digits
// and '_' in a case name and otherwise numbers the cases, which says nothing in a failure list.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace talvery::test {

// `text` with every character GoogleTest refuses turned into '_', a leading minus sign as
// "minus", cut to 40 characters; "empty" for no text.
inline std::string caseNameFrom(std::string_view text) {
    std::string name;
    if (text.size() > 1 && text.front() == '-' && text[1] >= '0' && text[1] <= '9') {
        name = "minus";
        text.remove_prefix(1);
    }
    if (text.size() > 40) text = text.substr(0, 40);
    for (unsigned char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(ok ? static_cast<char>(c) : '_');
    }
    return name.empty() ? std::string("empty") : name;
}

// A case's name from what tells it apart: its position first, so that two cases that look
// alike (texts cut short, blanks) still get two names.
inline std::string indexedName(std::size_t index, std::string_view text) {
    return std::to_string(index) + "_" + caseNameFrom(text);
}

// For cases that carry a `name` of their own, unique among them.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return caseNameFrom(info.param.name);
}

// For cases that are a single number or text: the value itself.
template <class Value>
std::string valueName(const ::testing::TestParamInfo<Value>& info) {
    if constexpr (std::is_arithmetic_v<Value>) {
        return indexedName(info.index, std::to_string(info.param));
    } else {
        return indexedName(info.index, info.param);
    }
}

}  // namespace talvery::test
