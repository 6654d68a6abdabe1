// TProdutoLocalizacaoItem: one product placed at one product location
// (produto_localizacao_item), copied from the cloud as it sends it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoLocalizacaoItem : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoLocalizacaoItem)

    Integer pli_cd_localizacao_item = 0;  // the cloud's identifier; the key
    Integer pli_cd_localizacao = 0;       // the location (plo_cd_localizacao)
    Integer pli_cd_produto = 0;  // the cloud's product identifier, not the local product code
    String pli_ds_md5;  // digest of the cloud record, compared by the change-detection walk
};

}  // namespace talvery::model
