// Mapping of TVendaValor onto venda_valor: keyed by the row's code and the sale's code.
#include "model/sales/venda_valor.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Ties the ten properties of a sale's value to columns of the same names, which the queries of
// TVendaValorDao rely on when they name the class and its properties. The two KeyField entries
// form one key: code 7 under two different sales stands for two rows, so neither part identifies a
// row alone.
TALVERY_DESCRIBE(TVendaValor, TableName("venda_valor"), KeyField("vvl_cd_venda_valor"),
                 KeyField("vvl_ds_pedido"))
    TALVERY_PROP(vvl_cd_venda_valor, FieldName("vvl_cd_venda_valor"))
    TALVERY_PROP(vvl_ds_pedido, FieldName("vvl_ds_pedido"))
    TALVERY_PROP(vvl_fl_tipo, FieldName("vvl_fl_tipo"))
    TALVERY_PROP(vvl_bl_desconto, FieldName("vvl_bl_desconto"))
    TALVERY_PROP(vvl_vl_valor, FieldName("vvl_vl_valor"))
    TALVERY_PROP(vvl_ds_voucher, FieldName("vvl_ds_voucher"))
    TALVERY_PROP(vvl_ds_tipo_voucher, FieldName("vvl_ds_tipo_voucher"))
    TALVERY_PROP(vvl_cd_integracao, FieldName("vvl_cd_integracao"))
    TALVERY_PROP(vvl_bl_fidelidade, FieldName("vvl_bl_fidelidade"))
    TALVERY_PROP(vvl_ds_codigo_fidelidade, FieldName("vvl_ds_codigo_fidelidade"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
