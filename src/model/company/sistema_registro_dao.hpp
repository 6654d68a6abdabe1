// TSistemaRegistroDao: reads the application and version of a sale's registration record.
#pragma once

#include <memory>

#include "framework/persistence/generic_dao.hpp"
#include "model/company/sistema_registro.hpp"

namespace talvery::model {

class TSistemaRegistroDao : public persistence::TGenericDAO<TSistemaRegistro> {
  public:
    // The registration whose key is `pNrPedido` (the sale's registration code), holding only
    // application and version; a new object with empty texts when there is none.
    static std::unique_ptr<TSistemaRegistro> readPorPedido(TSistemaRegistro::Integer pNrPedido);
};

}  // namespace talvery::model
