// TCupomDescontoProduto: a product a discount coupon may be used on, a row of
// cupom_desconto_produto under its coupon.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TCupomDescontoProduto : public persistence::TGenericEntity {
    TALVERY_ENTITY(TCupomDescontoProduto)

    Integer cdp_cd_cupom_desconto_produto = 0;  // the cloud's identifier of the row; the key
    Integer cdp_cd_cupom_desconto = 0;          // set to the coupon's key when stored
    Integer cdp_cd_produto = 0;                 // the product's cloud identifier
    String cdp_ds_produto;     // local product code, set from pro_ds_referencia when stored
    String pro_ds_referencia;  // the product's six-character cloud reference; not stored
};

}  // namespace talvery::model
