// TAdministradoraProgramadoDao: an administrator's receiving schedule, listed, deleted and
// inserted by the administrator's local code as a whole list.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/administradora_programado.hpp"

namespace talvery::model {

class TAdministradoraProgramadoDao : public persistence::TGenericDAO<TAdministradoraProgramado> {
  public:
    // The schedule rows of the administrator with local code `pAdmDsReferencia`.
    static List getProgramadoPorAdministradora(std::string_view pAdmDsReferencia);
    // Deletes each of those rows by its two keys.
    static void excluirListaPorAdministraoda(std::string_view pAdmDsReferencia);
    // Inserts each row of the list, in order, under the given code whatever the row held; the
    // list is consumed.
    static void inclurListaEmAdministradora(std::string_view pAdmDsReferencia, List pList);
};

}  // namespace talvery::model
