// Mapping of TPrePago onto pre_pago. pre_cd_venda has no column there: the due-movements query
// fills it from the sale under that name. The service never inserts a movement; the key
// generator only serves the generic insert.
#include "model/sales/pre_pago.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TPrePago, TableName("pre_pago"), KeyField("pre_cd_pre_pago"),
                 GeneratedQry("select nextval('pre_pago_pre_cd_pre_pago_seq' ) "))
    TALVERY_PROP(pre_cd_pre_pago, FieldName("pre_cd_pre_pago"))
    TALVERY_PROP(pre_ts_evento, FieldName("pre_ts_evento"))
    TALVERY_PROP(pre_vl_pre_pago, FieldName("pre_vl_pre_pago"))
    TALVERY_PROP(pre_fl_tipo, FieldName("pre_fl_tipo"))
    TALVERY_PROP(pre_cd_cliente, FieldName("pre_cd_cliente"))
    TALVERY_PROP(pre_cd_funcionario, FieldName("pre_cd_funcionario"))
    TALVERY_PROP(pre_dt_movimento, FieldName("pre_dt_movimento"))
    TALVERY_PROP(pre_ds_turno, FieldName("pre_ds_turno"))
    TALVERY_PROP(pre_ds_pdv, FieldName("pre_ds_pdv"))
    TALVERY_PROP(pre_ds_integracaoweb, FieldName("pre_ds_integracaoweb"))
    TALVERY_PROP(pre_ds_operador, FieldName("pre_ds_operador"))
    TALVERY_PROP(pre_cd_venda, FieldName("pre_cd_venda"))
    TALVERY_PROP(pre_tx_obs, FieldName("pre_tx_obs"))
    TALVERY_PROP(pre_cd_caixa, FieldName("pre_cd_caixa"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
