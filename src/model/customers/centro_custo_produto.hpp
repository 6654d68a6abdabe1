// TCentroCustoProduto: a product's link to one of the site's cost centres, table
// CENTRO_CUSTO_PRODUTO. The product is named twice: by its cloud identifier and by its local code,
// which is stored as given (the link list is written with the product's own code).
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCentroCustoProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCentroCustoProduto)

    Integer ccp_cd_centro_custo_produto = 0;  // the key
    Integer ccp_cd_produto = 0;
    Integer ccp_cd_centro_custo = 0;
    String pro_ds_referencia;
};

}  // namespace talvery::model
