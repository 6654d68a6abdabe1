// Mapping of TSuprimento onto SUPRIMENTO; the table has no key of its own.
#include "model/tills/suprimento.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TSuprimento, TableName("SUPRIMENTO"))
    TALVERY_PROP(cmo_ds_turno, FieldName("TURNO"))
    TALVERY_PROP(cmo_dt_movimento, FieldName("DTMOV"))
    TALVERY_PROP(cmo_ds_pdv, FieldName("CODPDV"))
    TALVERY_PROP(cmo_ds_funcionario, FieldName("OPERADOR"))
    TALVERY_PROP(cai_cd_caixa, FieldName("IDT"))
    TALVERY_PROP(cmo_fl_enviado, FieldName("INTEGRACAOWEB"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
