// Mapping of TNfce onto NFCE.
#include "model/fiscal/nfce.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TNfce, TableName("NFCE"), KeyField("NFC_CD_PEDIDO"))
    TALVERY_PROP(nfc_ds_pedido, FieldName("NFC_CD_PEDIDO"))
    TALVERY_PROP(nfc_fl_status, FieldName("nfc_fl_status"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
