// TSubGrupo: a sub-group of a product group (PRODUTO_SUB_GRUPO), downloaded with its group.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TSubGrupo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TSubGrupo)

    Integer psg_cd_produto_sub_grupo = 0;  // the cloud's identifier; the key
    Integer psg_cd_produto_grupo = 0;      // the group's cloud identifier
    String psg_ds_produto_sub_grupo;
    Integer psg_cd_produto_sub_grupo_pai = 0;  // parent sub-group
    Integer psg_cd_imagem = 0;
};

}  // namespace talvery::model
