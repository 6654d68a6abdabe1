// TVendaCupom: a discount coupon used in a sale, as the point of sale records it in
// venda_cupom; the sales upload sends a sale's coupons with the sale.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaCupom : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaCupom)

    Integer vdc_cd_venda_cupom = 0;     // the row's own code
    String vdc_ds_pedido;               // the sale's local code (CODI of PEDIDO)
    String vdc_fl_tipo;                 // "C" discount coupon, "O" other
    Integer vdc_cd_cupom_desconto = 0;  // the discount coupon's code
    Double vdc_vl_valor = 0;            // the coupon's value in the sale
};

}  // namespace talvery::model
