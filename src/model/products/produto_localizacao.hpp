// TProdutoLocalizacao: a named place of a business unit where products are kept
// (produto_localizacao), copied from the cloud as it sends it.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoLocalizacao : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoLocalizacao)

    Integer plo_cd_localizacao = 0;      // the cloud's identifier; the key
    Integer plo_cd_unidade_negocio = 0;  // the business unit it belongs to
    String plo_ds_localizacao;           // description, at most 60 characters
    String plo_ds_md5;  // digest of the cloud record, compared by the change-detection walk
};

}  // namespace talvery::model
