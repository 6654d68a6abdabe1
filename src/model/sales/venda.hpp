// TVenda: one sale (till receipt) as the point of sale records it in PEDIDO; here with the
// properties the unsent-quantity query of the products names.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TVenda : public persistence::TGenericEntity {
    TALVERY_ENTITY(TVenda)

    Integer ven_cd_venda = 0;  // cloud identifier; 0 or null until the cloud accepted the sale
    String ven_ds_referencia;  // local code (CODI), the key
    String ven_fl_cancelada;   // the till's cancellation flag: "X" cancelled, empty live
    String ven_ds_modelo;      // fiscal document model code
};

}  // namespace talvery::model
