// The JSON forms the upload sends for a list of read records, sorted: the reads ask for no
// order, so tests compare them as a set.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "json/json.hpp"

namespace talvery::model::test {

template <class List>
std::vector<std::string> formas(const List& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(json::write(e->AsJsonObject()));
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace talvery::model::test
