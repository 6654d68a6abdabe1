// TVendaValor: a value attached to a sale (a coupon or other discount, a loyalty or cashback
// discount, a cashback payment), as the point of sale records it in venda_valor; the sales
// upload sends a sale's values with the sale, unchanged.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaValor : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaValor)

    Integer vvl_cd_venda_valor = 0;  // the row's own code
    String vvl_ds_pedido;            // the sale's local code (CODI of PEDIDO)
    // "C" coupon discount, "D" discount, "F" loyalty discount, "B" cashback discount,
    // "P" cashback payment, "O" other.
    String vvl_fl_tipo;
    Boolean vvl_bl_desconto = false;
    Double vvl_vl_valor = 0;
    String vvl_ds_voucher;
    String vvl_ds_tipo_voucher;
    Integer vvl_cd_integracao = 0;
    Boolean vvl_bl_fidelidade = false;  // the value comes from the loyalty programme
    String vvl_ds_codigo_fidelidade;
};

}  // namespace talvery::model
