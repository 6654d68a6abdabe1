// TPrazoTabelaPrecoItemDao: the items of a term price table, stored in DESCONTOS under the code
// of the payment term that refers to the table.
#pragma once

#include <string_view>

#include "model/prices/descontos_prazo_dao.hpp"
#include "model/prices/prazo_tabela_preco_item.hpp"

namespace talvery::model {

class TPrazoTabelaPrecoItemDao : public TDescontosPrazoDao<TPrazoTabelaPrecoItem> {
  public:
    // As the term's own special prices, with two differences: a row without a customer keeps
    // the reference it came with, and a row whose customer came without reference takes the
    // code of the customer with that cloud identifier (the zero code when there is none); a row
    // whose group has no local code is not stored. Takes the list over.
    static void inclurListaEmPrazo(std::string_view pPraDsReferencia, List pList);
};

}  // namespace talvery::model
