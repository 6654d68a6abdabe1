// TVendaMotoristaDao: the driver of one sale, for the sales upload.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_motorista.hpp"

namespace talvery::model {

class TVendaMotoristaDao : public persistence::TGenericDAO<TVendaMotorista> {
  public:
    // The first row the database returns for the sale (name trimmed); an entity of empty
    // values when there is none, never null.
    static std::unique_ptr<TVendaMotorista> readPorPedido(std::string_view pNrPedido);
};

}  // namespace talvery::model
