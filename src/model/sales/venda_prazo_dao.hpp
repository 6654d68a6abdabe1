// TVendaPrazoDao: the payment forms of one sale, for the sales upload.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_prazo.hpp"

namespace talvery::model {

class TVendaPrazoDao : public persistence::TGenericDAO<TVendaPrazo> {
  public:
    // Every payment form of the sale but the change ("TROCO"), in the order of the table's id. A
    // non-empty `pTipo` keeps only cash ("DINHEIRO") and loyalty points (a name holding
    // "PONTOS"), whatever its text: it is a switch, never part of the statement.
    static List consultar(std::string_view pVepDsReferencia, std::string_view pTipo);
    // The same for several sales in one statement, sale by sale, each in the table's id order.
    static List consultar(const std::vector<std::string>& pedidos, std::string_view pTipo);
};

}  // namespace talvery::model
