// TVendaItemVoucher: a voucher applied to one sale item, as the point of sale records it in
// venda_item_voucher; the sales upload sends an item's vouchers inside the item.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaItemVoucher : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaItemVoucher)

    Integer viv_cd_venda_item_voucher = 0;  // the row's key
    Integer viv_cd_venda_item = 0;          // the item's local key (vei_cd_itemped)
    Boolean viv_bl_finalizacao = false;
    Integer viv_cd_integracao = 0;
    String viv_ds_tipo_voucher;
    String viv_ds_voucher;
    Double viv_vl_voucher = 0;
    Boolean viv_bl_rateio = false;          // apportioned over the sale
    Boolean viv_bl_cashback = false;
    String viv_ds_codigo_fidelidade;
    Double viv_vl_outros_a = 0;             // this and the next two: columns only some sites have
    Double viv_vl_outros_b = 0;
    Double viv_vl_taxa_total = 0;
    Double viv_vl_taxa = 0;
    Integer IDVendaItem = 0;                // the cloud's item field; not stored, never set here
    String viv_ds_codigo_externo;
};

}  // namespace talvery::model
