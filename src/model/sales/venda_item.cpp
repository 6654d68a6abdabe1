// Mapping of TVendaItem onto ITEMPED. The key column names no property: nothing reads,
// updates or deletes an item by key.
#include "model/sales/venda_item.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVendaItem, TableName("ITEMPED"), KeyField("IDT"))
    TALVERY_PROP(ven_ds_referencia, FieldName("PEDIDO"))
    TALVERY_PROP(pro_ds_referencia, FieldName("CODPEC"))
    TALVERY_PROP(vei_vl_quantidade, FieldName("QUANT"))
    TALVERY_PROP(vei_cd_estoque, FieldName("vei_cd_estoque"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
