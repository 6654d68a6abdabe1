// TClienteDao: the generic data access over TCliente, plus the lookup by local code.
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
};

}  // namespace talvery::model
