// TClienteCentroCustoDao: a customer's own cost centres, read and removed by the customer's cloud
// identifier, so that the customer download can replace them whole.
#pragma once

#include <cstdint>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_centro_custo.hpp"

namespace talvery::model {

class TClienteCentroCustoDao : public persistence::TGenericDAO<TClienteCentroCusto> {
  public:
    // Every cost centre of the customer, unordered. Logged.
    static List getPorCliente(std::int32_t pCliCdCliente);
    // Deletes, by key, every cost centre read for the customer (one statement; none when it
    // has none).
    static void excluirListaPorCliente(std::int32_t pCliCdCliente);
};

}  // namespace talvery::model
