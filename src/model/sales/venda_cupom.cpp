// Mapping of TVendaCupom onto venda_cupom: keyed by the row's code and the sale's code.
#include "model/sales/venda_cupom.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVendaCupom, TableName("venda_cupom"), KeyField("vdc_cd_venda_cupom"),
                 KeyField("vdc_ds_pedido"))
    TALVERY_PROP(vdc_cd_venda_cupom, FieldName("vdc_cd_venda_cupom"))
    TALVERY_PROP(vdc_ds_pedido, FieldName("vdc_ds_pedido"))
    TALVERY_PROP(vdc_fl_tipo, FieldName("vdc_fl_tipo"))
    TALVERY_PROP(vdc_cd_cupom_desconto, FieldName("vdc_cd_cupom_desconto"))
    TALVERY_PROP(vdc_vl_valor, FieldName("vdc_vl_valor"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
