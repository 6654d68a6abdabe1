// TClienteEmbarcacaoDao: a customer's boats by the customer's cloud identifier, removed in one
// statement and inserted in one, so that the customer download can replace them whole.
#pragma once

#include <cstdint>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_embarcacao.hpp"

namespace talvery::model {

class TClienteEmbarcacaoDao : public persistence::TGenericDAO<TClienteEmbarcacao> {
  public:
    // Deletes, by key, every boat read for the customer (one statement; none without boats).
    static void excluirListaPorCliente(std::int32_t pCdCliente);
    // Inserts every boat of the list in one statement (none for an empty list). The list stays
    // the caller's.
    static void incluirLista(const List& pList);
};

}  // namespace talvery::model
