// Mapping of TVale onto CREDITOSCLIENTE, keyed by the cloud's identifier of the voucher; the key
// attribute and the column attribute spell the one column in two cases.
#include "model/tills/vale.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TVale, TableName("CREDITOSCLIENTE"), KeyField("val_cd_vale"))
    TALVERY_PROP(val_cd_vale, FieldName("VAL_CD_VALE"))
    TALVERY_PROP(val_vl_vale, FieldName("VALOR"))
    TALVERY_PROP(val_fl_tipo, FieldName("val_fl_tipo"))
    TALVERY_PROP(val_fl_enviado, FieldName("INTEGRACAOWEB"))
    TALVERY_PROP(val_cd_referencia, FieldName("NUMERO_VALE"))
    TALVERY_PROP(val_cd_sequencia, FieldName("val_cd_sequencia"))
    TALVERY_PROP(val_cd_unidade_negocio, FieldName("val_cd_unidade_negocio"))
    TALVERY_PROP(val_cd_cliente, FieldName("val_cd_cliente"))
    TALVERY_PROP(val_fl_tipo_documento_gerado, FieldName("val_fl_tipo_documento_gerado"))
    TALVERY_PROP(val_fl_tipo_documento_usado, FieldName("val_fl_tipo_documento_usado"))
    TALVERY_PROP(val_ds_documento_usado, FieldName("val_ds_documento_usado"))
    TALVERY_PROP(val_ds_documento_gerado, FieldName("val_ds_documento_gerado"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
