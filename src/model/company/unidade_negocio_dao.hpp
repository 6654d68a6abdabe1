// TUnidadeNegocioDao: the business units, and the pruning that leaves unidade_negocio holding
// only the units the cloud still lists.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/company/unidade_negocio.hpp"

namespace talvery::model {

class TUnidadeNegocioDao : public persistence::TGenericDAO<TUnidadeNegocio> {
  public:
    // Deletes every unit whose identifier is not in `psLista`, identifiers in decimal joined by
    // commas ("3,17,20"), bound as values. An empty or garbled list raises
    // persistence::ListaCodigosInvalidaError and deletes nothing.
    static void limpaListaTabela(std::string_view psLista);
};

}  // namespace talvery::model
