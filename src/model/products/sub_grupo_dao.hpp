// TSubGrupoDao: a group's sub-groups, replaced as a whole by the group download.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/sub_grupo.hpp"

namespace talvery::model {

class TSubGrupoDao : public persistence::TGenericDAO<TSubGrupo> {
  public:
    using Integer = TSubGrupo::Integer;

    // Inserts the whole list in one statement, each row under the group it names; the list is
    // consumed, also when the insert fails.
    static void incluirListaEmGrupo(List pList);
    // Deletes every sub-group of group `pGrupo`; none is no error. Logged.
    static void LimpaTabela(Integer pGrupo);
};

}  // namespace talvery::model
