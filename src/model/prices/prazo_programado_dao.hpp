// TPrazoProgramadoDao: a payment term's schedule, listed, deleted and inserted by the term's
// local code as a whole list.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/prazo_programado.hpp"

namespace talvery::model {

class TPrazoProgramadoDao : public persistence::TGenericDAO<TPrazoProgramado> {
  public:
    // The schedule rows of the term with local code `pPraDsReferencia`.
    static List getProgramadoPorPrazo(std::string_view pPraDsReferencia);
    // Deletes each of those rows by its key (code and row number).
    static void excluirListaPorPrazo(std::string_view pPraDsReferencia);
    // Inserts each row of the list, in order, under the given code whatever the row held; the
    // list is consumed.
    static void inclurListaEmPrazo(std::string_view pPraDsReferencia, List pList);
};

}  // namespace talvery::model
