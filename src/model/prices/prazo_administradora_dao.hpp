// TPrazoAdministradoraDao: a payment term's card-administrator links, listed, deleted and
// inserted by the term's local code as a whole list.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/prazo_administradora.hpp"

namespace talvery::model {

class TPrazoAdministradoraDao : public persistence::TGenericDAO<TPrazoAdministradora> {
  public:
    // The administrator links of the term with local code `pPraDsReferencia`.
    static List getAdministradoraPorPrazo(std::string_view pPraDsReferencia);
    // Deletes each of those links by its key; the first delete already takes every link of
    // the term, since they share the key.
    static void excluirListaPorPrazo(std::string_view pPraDsReferencia);
    // Inserts each link of the list, in order, under the given code whatever the link held;
    // the list is consumed.
    static void inclurListaEmPrazo(std::string_view pPraDsReferencia, List pList);
};

}  // namespace talvery::model
