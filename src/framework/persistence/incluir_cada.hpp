// A list inserted one statement per entity (each logged alone), for the callers that write a
// parent's child rows so: an entity equal to an earlier one of the list on a unique constraint
// or index of its table is left out, as the list insert of the generic data access does.
#pragma once

#include <span>
#include <vector>

#include "framework/persistence/generic_dao.hpp"

namespace talvery::persistence {

// The entities of `list` that its insert writes, in list order: one equal to an earlier one on a
// unique constraint or index of the table is left out, as the list insert leaves it out.
std::vector<const TGenericEntity*> semRepetidas(const EntityClass& cls,
                                                std::span<const TGenericEntity* const> list,
                                                bool pValorZeroComoNull);

// In list order; true when any row was inserted, and at once for an empty list.
bool incluirCadaEntidade(const EntityClass& cls, std::span<const TGenericEntity* const> list,
                         bool pValorZeroComoNull);

// The elements that `manter` accepts, in list order.
template <class List, class Manter>
bool incluirCada(const List& list, Manter&& manter, bool pValorZeroComoNull = false) {
    using T = typename List::value_type::element_type;
    std::vector<const TGenericEntity*> ptrs;
    ptrs.reserve(list.size());
    for (const auto& e : list) {
        if (manter(*e)) ptrs.push_back(e.get());
    }
    return incluirCadaEntidade(T::staticClass(), ptrs, pValorZeroComoNull);
}

template <class List>
bool incluirCada(const List& list, bool pValorZeroComoNull = false) {
    return incluirCada(list, [](const auto&) { return true; }, pValorZeroComoNull);
}

}  // namespace talvery::persistence
