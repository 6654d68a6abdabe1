// TProdutoComplementos: one complement offered with a product (produto_complementos), under
// the link identifier the cloud sends; the product is its cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TProdutoComplementos : public persistence::TGenericEntity {
    TALVERY_ENTITY(TProdutoComplementos)

    Integer pcm_cd_produto_complementos = 0;  // the cloud's link identifier; the key
    Integer pcm_cd_produto = 0;               // the product's cloud identifier
    Integer pcm_cd_complemento = 0;           // cpm_cd_complemento of the complement
};

}  // namespace talvery::model
