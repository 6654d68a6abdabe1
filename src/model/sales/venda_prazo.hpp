// TVendaPrazo: one payment form received for a sale, as the point of sale records it in
// formaspagrecebida (cash, loyalty points, a payment term, a card administrator, change).
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVendaPrazo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVendaPrazo)

    String vep_ds_nome_forma;           // as the till recorded it: "TROCO", "DINHEIRO", ...
    Real vep_vl_venda_prazo = 0;        // amount paid with this form
    String ven_ds_referencia;           // code of the sale (CODI of PEDIDO)
    String pra_ds_referencia;           // local code of the payment term
    String adm_ds_referencia;           // local code of the card administrator
    Integer vep_cd_resgate = 0;         // 1 or more: the row records a redemption
    Boolean vep_bl_gerar_cashback = false;
    // Cloud identifiers; not stored. The sales upload fills the term's.
    Integer vep_cd_prazo = 0;
    Integer vep_cd_administradora = 0;
};

}  // namespace talvery::model
