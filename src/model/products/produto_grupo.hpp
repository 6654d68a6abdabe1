// TProdutoGrupo: a product group of GRUPOS, stored as the cloud sends it; products name it by
// its local code (CODI), the price downloads read it by the cloud's identifier to get that code.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoGrupo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoGrupo)

    Integer pgr_cd_produto_grupo = 0;  // the cloud's identifier; the key
    String pgr_ds_produto_grupo;
    String pgr_ds_referencia;  // local group code, held by products in pro_ds_grupo
    String pgr_fl_inforlub;
    String pgr_ds_md5;  // digest of the cloud record, compared by the change-detection walk
    Integer pgr_cd_imagem_touch = 0;
    Boolean pgr_bl_cash_back = false;
    Boolean pgr_bl_resgatar_cash_back = false;
    Integer pgr_cd_imagem = 0;
    Integer pgr_cd_nivel_autoatendimento = 0;  // self-service level
};

}  // namespace talvery::model
