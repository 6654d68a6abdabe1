// Mapping of TCaixa onto FECHACAIXA, keyed by the local key from the till sequence.
#include "model/tills/caixa.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Maps a till's properties to columns whose names cross: KeyField names the column CAI_CD_CAIXA,
// so the sequence's number belongs to cai_cd_caixa_referencia, while cai_cd_caixa reads IDT. A
// till with local key 12 and IDT 0 is still unregistered. TCaixaDao's union also spells out these
// columns directly, so renaming one affects both.
TALVERY_DESCRIBE(TCaixa, TableName("FECHACAIXA"), KeyField("CAI_CD_CAIXA"),
                 GeneratedQry("select nextval('public.fechacaixa_cai_cd_caixa_seq')"))
    TALVERY_PROP(cai_ds_turno, FieldName("TURNO"))
    TALVERY_PROP(cai_dt_movimento, FieldName("DTMOV"))
    TALVERY_PROP(cai_fl_fechado, FieldName("FECHADO"))
    TALVERY_PROP(cai_ds_pdv, FieldName("CODPDV"))
    TALVERY_PROP(cai_ds_funcionario, FieldName("MATRICULA"))
    TALVERY_PROP(cai_cd_caixa, FieldName("IDT"))
    TALVERY_PROP(cai_cd_caixa_referencia, FieldName("CAI_CD_CAIXA"))
    TALVERY_PROP(cai_fl_enviado, FieldName("INTEGRACAOWEB"))
    TALVERY_PROP(cai_ts_abertura, FieldName("CAI_TS_ABERTURA"))
    TALVERY_PROP(cai_ts_fechamento, FieldName("CAI_TS_FECHAMENTO"))
    TALVERY_PROP(cai_cd_turno)
    TALVERY_PROP(cai_cd_pdv)
TALVERY_END_DESCRIBE

}  // namespace talvery::model
