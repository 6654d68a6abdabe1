// Mapping of TVendaItemObservacao onto venda_item_observacao. The key generator names the
// sequence as the schema lists create it, without the table name's "s"; it only serves the
// generic insert, which the service never runs on these rows.
#include "model/sales/venda_item_observacao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVendaItemObservacao, TableName("venda_item_observacao"),
                 KeyField("vio_cd_venda_item_observacao"),
                 GeneratedQry("select nextval('venda_item_obervacao_seq' )"))
    TALVERY_PROP(vio_cd_venda_item_observacao, FieldName("vio_cd_venda_item_observacao"))
    TALVERY_PROP(vio_cd_venda_item, FieldName("vio_cd_venda_item"))
    TALVERY_PROP(vio_cd_observacao, FieldName("vio_cd_observacao"))
    TALVERY_PROP(IDVendaItem)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
