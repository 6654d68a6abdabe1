// Mapping of TCaixaTanqueMedida onto CAIXA_TANQUE_MEDIDA, its key from the table's sequence,
// and its pending list, read together with the tills' and the tanks' cloud identifiers.
#include "model/fuel/caixa_tanque_medida.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TCaixaTanqueMedida, TableName("CAIXA_TANQUE_MEDIDA"),
                 KeyField("ctm_cd_caixa_tanque_medida"),
                 GeneratedQry("select nextval('caixa_tanque_medida_ctm_cd_caixa_tanque_medida_seq')"))
    TALVERY_PROP(ctm_cd_referencia, FieldName("ctm_cd_caixa_tanque_medida"))
    TALVERY_PROP(ctm_vl_escritural, FieldName("ctm_vl_escritural"))
    TALVERY_PROP(ctm_vl_digitada, FieldName("ctm_vl_digitada"))
    TALVERY_PROP(ctm_ds_tanque_referencia, FieldName("ctm_ds_tanque_referencia"))
    TALVERY_PROP(ctm_ts_medida, FieldName("ctm_ts_medida"))
    TALVERY_PROP(ctm_cd_caixa_referencia, FieldName("ctm_cd_caixa"))
    TALVERY_PROP(ctm_fl_enviado, FieldName("ctm_fl_enviado"))
    TALVERY_PROP(ctm_cd_tanque)
    TALVERY_PROP(ctm_cd_caixa)
TALVERY_END_DESCRIBE

TCaixaTanqueMedidaDao::List TCaixaTanqueMedidaDao::getCaixaTanqueMedidaPendentes() {
    return readList(kSqlPendentes);
}

}  // namespace talvery::model
