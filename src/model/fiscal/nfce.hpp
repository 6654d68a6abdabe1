// TNfce: the NFC-e document of a sale in NFCE; here with the properties the unsent-quantity
// query of the products names.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TNfce : public persistence::TGenericEntity {
    TALVERY_ENTITY(TNfce)

    String nfc_ds_pedido;  // the sale's local code (CODI of PEDIDO); the key
    String nfc_fl_status;  // one-letter status, null while none is set
};

}  // namespace talvery::model
