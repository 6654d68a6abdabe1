// TContaDao: the accounts, and the pruning that leaves CONTA holding only the accounts the
// cloud still lists.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/lista_codigos.hpp"
#include "model/tills/conta.hpp"

namespace talvery::model {

// An account list that is not made of whole decimal codes joined by commas; no statement ran.
using ListaContasInvalidaError = persistence::ListaCodigosInvalidaError;

class TContaDao : public persistence::TGenericDAO<TConta> {
  public:
    // Deletes every account.
    static void limpaTabela();
    // Deletes every account whose code is not in `psLista`, codes in decimal joined by commas
    // ("3,17,20"). An empty list, an empty item or an item that is not a 32-bit integer raises
    // ListaContasInvalidaError and deletes nothing: a garbled list must never empty the table.
    static void limpaListaTabela(std::string_view psLista);
};

}  // namespace talvery::model
