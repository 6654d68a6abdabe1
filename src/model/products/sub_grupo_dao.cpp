// A group's sub-groups: one multi-row insert, one delete by group.
#include "model/products/sub_grupo_dao.hpp"

#include <utility>

namespace talvery::model {

void TSubGrupoDao::incluirListaEmGrupo(List pList) {
    // Owned here: the list goes when this returns or throws.
    const List list = std::move(pList);
    incluir(list, false);
}

void TSubGrupoDao::LimpaTabela(Integer pGrupo) {
    executaUpdateInsert(" delete from TSubGrupo where TSubGrupo.psg_cd_produto_grupo = $1",
                        {pGrupo});
}

}  // namespace talvery::model
