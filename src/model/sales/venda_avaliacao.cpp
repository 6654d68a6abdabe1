// Mapping of TVendaAvaliacao onto venda_avaliacao, keyed by the sale's code.
#include "model/sales/venda_avaliacao.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVendaAvaliacao, TableName("venda_avaliacao"), KeyField("vda_ds_pedido"))
    TALVERY_PROP(vda_ds_pedido, FieldName("vda_ds_pedido"))
    TALVERY_PROP(vda_cd_avaliacao, FieldName("vda_cd_avaliacao"))
    TALVERY_PROP(vda_bl_integrada, FieldName("vda_bl_integrada"))
    TALVERY_PROP(vda_cd_venda, FieldName("vda_cd_venda"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
