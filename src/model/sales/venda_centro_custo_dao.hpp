// TVendaCentroCustoDao: the cost centre of one sale, for the sales upload.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_centro_custo.hpp"

namespace talvery::model {

class TVendaCentroCustoDao : public persistence::TGenericDAO<TVendaCentroCusto> {
  public:
    // The first row the database returns for the sale; an entity of empty values when there
    // is none, never null.
    static std::unique_ptr<TVendaCentroCusto> readPorPedido(std::string_view pNrPedido);
};

}  // namespace talvery::model
