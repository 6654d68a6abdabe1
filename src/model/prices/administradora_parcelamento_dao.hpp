// TAdministradoraParcelamentoDao: an administrator's instalment rates, listed, deleted and
// inserted by the administrator's cloud identifier as a whole list.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/administradora_parcelamento.hpp"

namespace talvery::model {

class TAdministradoraParcelamentoDao
    : public persistence::TGenericDAO<TAdministradoraParcelamento> {
  public:
    using Integer = TAdministradoraParcelamento::Integer;

    // The instalment rows of administrator `pCdReferencia`.
    static List getParcelamentoPorAdministradora(Integer pCdReferencia);
    // Deletes each of those rows by its key.
    static void excluirListaPorAdministradora(Integer pCdReferencia);
    // Inserts each row of the list, in order, under the given identifier whatever the row held;
    // the list is consumed.
    static void inclurListaEmAdministradora(Integer pCdReferencia, List pList);
};

}  // namespace talvery::model
