// TCentroCustoClienteDao: a customer's links to the site's cost centres, read and removed by the
// customer's cloud identifier, so that the customer download can replace them whole.
#pragma once

#include <cstdint>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/centro_custo_cliente.hpp"

namespace talvery::model {

class TCentroCustoClienteDao : public persistence::TGenericDAO<TCentroCustoCliente> {
  public:
    // Every link whose ccc_cd_cliente is the customer, unordered. Logged.
    static List getPorCliente(std::int32_t pCliCdCliente);
    // Deletes, by key, every link read for the customer (one statement; none without links).
    static void excluirListaPorCliente(std::int32_t pCliCdCliente);
};

}  // namespace talvery::model
