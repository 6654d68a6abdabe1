// TTrocaPreco: a scheduled price change (PRECO_PROGRAMADO) seen from the pumps: an authorised,
// pending change paired with one nozzle of its product that still shows another price.
// Confirming it brings that nozzle and the product's sale price to the new price; the change is
// marked carried out once no nozzle of the product shows another price.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TTrocaPreco : public persistence::TGenericEntity {
    TALVERY_ENTITY(TTrocaPreco)

    // Stores the value and the flag it stands for: "S" when true, "N" when false.
    void setAlpBlConfirmacaoPdv(Boolean value);

    // Writes the new price into the product and the nozzle named here, then marks the change
    // "S" when that was its last nozzle with another price. A product or nozzle that is not
    // stored is not written (logged), and the change then stays pending.
    void confirmaTroca() const;

    String prp_ds_cb;                     // the nozzle's concentrator code
    String prp_cd_produto;                // local code of the product whose price changes
    Real prp_vl_preco = 0;                // the new price
    Integer prp_cd_troca_preco = 0;       // local key of the change
    String prp_fl_situacao;               // "N" while pending, "S" once carried out
    String prp_fl_autorizada;             // "S" when authorised
    String alp_fl_confirmacao_pdv;        // "S" or "N"
    Boolean alp_bl_confirmacao_pdv = false;  // the same flag as a Boolean; not stored
};

}  // namespace talvery::model
