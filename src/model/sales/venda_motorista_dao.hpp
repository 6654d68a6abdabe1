// TVendaMotoristaDao: the driver of one sale, for the sales upload.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_motorista.hpp"

namespace talvery::model {

class TVendaMotoristaDao : public persistence::TGenericDAO<TVendaMotorista> {
  public:
    // The first row the database returns for the sale (name trimmed); an entity of empty
    // values when there is none, never null.
    static std::unique_ptr<TVendaMotorista> readPorPedido(std::string_view pNrPedido);
    // The rows of several sales in one statement, sale by sale in the order of the one-sale
    // read (the table's): a sale's first row is the one that read returns.
    static List readPorPedidos(const std::vector<std::string>& pedidos);
};

}  // namespace talvery::model
