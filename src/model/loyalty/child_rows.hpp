// A parent's child rows replaced as a whole, one statement per row, inside the transaction the
// download step opened for the parent: the stored rows deleted by their keys, then the received
// list inserted under the parent.
#pragma once

#include <utility>

#include "framework/persistence/incluir_cada.hpp"

namespace talvery::model::child_rows {

// One DELETE per listed row, by that row's key.
template <class Dao>
void excluirCadaLinha(const typename Dao::List& rows) {
    for (const auto& row : rows) Dao::excluir(*row);
}

// One INSERT per row of the list, in list order, after `ligar` tied the row to its parent; a
// row the list names twice (equal on a unique constraint) is written once. The list and its
// rows are freed on return.
template <class Dao, class Ligar>
void incluirCadaLinha(typename Dao::List rows, Ligar&& ligar) {
    for (auto& row : rows) ligar(*row);
    persistence::incluirCada(rows, false);
}

}  // namespace talvery::model::child_rows
