// TVendaValorDao: the values attached to one sale, for the sales upload.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_valor.hpp"

namespace talvery::model {

class TVendaValorDao : public persistence::TGenericDAO<TVendaValor> {
  public:
    // Every value row of the sale whose code is psVenda, compared whole, in the database's
    // order; empty when it has none.
    static List getItens(std::string_view psVenda);
    // The rows of several sales in one statement, sale by sale, each sale's in the order its
    // own read gives them (the table's).
    static List getItens(const std::vector<std::string>& pedidos);
};

}  // namespace talvery::model
