// Mapping of TVenda onto PEDIDO.
#include "model/sales/venda.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a sale whose key is the local code, present before any cloud identifier. Two names differ:
// ven_ds_referencia reads CODI and ven_fl_cancelada reads SITU.
TALVERY_DESCRIBE(TVenda, TableName("PEDIDO"), KeyField("CODI"))
    TALVERY_PROP(ven_cd_venda, FieldName("VEN_CD_VENDA"))
    TALVERY_PROP(ven_ds_referencia, FieldName("CODI"))
    TALVERY_PROP(ven_fl_cancelada, FieldName("SITU"))
    TALVERY_PROP(ven_ds_modelo, FieldName("VEN_DS_MODELO"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
