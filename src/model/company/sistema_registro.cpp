// Mapping of TSistemaRegistro onto SISTEMA_REGISTRO; application and version keep the
// table's column names under the sale packet's property names.
#include "model/company/sistema_registro.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TSistemaRegistro, TableName("SISTEMA_REGISTRO"), KeyField("SRE_CD_REGISTRO"))
    TALVERY_PROP(sre_cd_registro, FieldName("sre_cd_registro"))
    TALVERY_PROP(sre_ts_servidor, FieldName("sre_ts_servidor"))
    TALVERY_PROP(sre_ts_inicio, FieldName("sre_ts_inicio"))
    TALVERY_PROP(sre_ts_fim, FieldName("sre_ts_fim"))
    TALVERY_PROP(sre_ds_ip, FieldName("sre_ds_ip"))
    TALVERY_PROP(sre_ds_nomeip, FieldName("sre_ds_nomeip"))
    TALVERY_PROP(ven_ds_registro_app, FieldName("sre_ds_app"))
    TALVERY_PROP(ven_ds_registro_versao, FieldName("sre_ds_versao"))
    TALVERY_PROP(sre_ds_usuario)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
