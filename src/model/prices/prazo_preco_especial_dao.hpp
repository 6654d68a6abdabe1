// TPrazoPrecoEspecialDao: a payment term's own special prices in DESCONTOS, listed, deleted and
// loaded by the term's local code.
#pragma once

#include <string_view>

#include "model/prices/descontos_prazo_dao.hpp"
#include "model/prices/prazo_preco_especial.hpp"

namespace talvery::model {

class TPrazoPrecoEspecialDao : public TDescontosPrazoDao<TPrazoPrecoEspecial> {
  public:
    // Inserts, one statement per row and in list order, the rows of the site's business unit
    // under the given code, with the local product, customer and group codes found from the
    // cloud's identifiers; a code that has no local row is stored null. Takes the list over. A
    // database error (a duplicate of another row of the term) ends the load at that row.
    static void inclurListaEmPrazo(std::string_view pPraDsReferencia, List pList);
};

}  // namespace talvery::model
