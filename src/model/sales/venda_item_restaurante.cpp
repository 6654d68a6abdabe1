// Mapping of TVendaItemRestaurante: the item row itself, keyed like TVendaItem by the cloud
// identifier no property carries, so no generic update or delete runs on it.
#include "model/sales/venda_item_restaurante.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVendaItemRestaurante, TableName("ITEMPED"), KeyField("IDT"))
    TALVERY_PROP(vir_cd_mesa, FieldName("vir_cd_mesa"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
