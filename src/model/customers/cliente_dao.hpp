// TClienteDao: the generic data access over TCliente, the lookup by local code, and the removal
// of one customer together with the rows of its child tables.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente.hpp"

namespace talvery::model {

class TClienteDao : public persistence::TGenericDAO<TCliente> {
  public:
    // The customer whose CLI_COD_A is exactly that code, or a new object (cli_cd_cliente 0).
    static std::unique_ptr<TCliente> readReferencia(std::string_view pCliDsReferencia);
    // Deletes, by the customer's code, its agreed products, vehicle-driver links, vehicle
    // products, vehicles, drivers with their fingerprint records and payment terms, then its
    // row by identifier; true when that row was deleted. Runs inside the caller's transaction.
    static bool excluir(const TCliente& Obj);
    using persistence::TGenericDAO<TCliente>::excluir;
};

}  // namespace talvery::model
