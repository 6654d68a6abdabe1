// Mapping of TTelaEspelhoDescanso onto tela_espelho_descanso: every column named as its property.
#include "model/company/tela_espelho_descanso.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TTelaEspelhoDescanso, TableName("tela_espelho_descanso"),
                 KeyField("ted_cd_tela_espelho_descanso"))
    TALVERY_PROP(ted_cd_tela_espelho_descanso, FieldName("ted_cd_tela_espelho_descanso"))
    TALVERY_PROP(ted_cd_ordem, FieldName("ted_cd_ordem"))
    TALVERY_PROP(arq_ds_chave, FieldName("arq_ds_chave"))
    TALVERY_PROP(pdv_ds_referencia, FieldName("pdv_ds_referencia"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
