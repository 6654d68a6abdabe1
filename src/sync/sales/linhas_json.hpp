// The JSON array of a data-access list: each row's JSON form, in list order. The sale
// document's sub-row arrays are built this way.
#pragma once

#include "json/json.hpp"

namespace talvery::sync {

template <class Lista>
json::Value ArrayDeLinhas(const Lista& linhas) {
    json::Value array = json::Value::array();
    for (const auto& linha : linhas) array.push(linha->AsJsonObject());
    return array;
}

}  // namespace talvery::sync
