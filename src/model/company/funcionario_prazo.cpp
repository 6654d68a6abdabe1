// Mapping of TFuncionarioPrazo; the table has no key, and its columns carry the prefix fpa.
#include "model/company/funcionario_prazo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TFuncionarioPrazo, TableName("FUNCIONARIO_PRAZO"))
    TALVERY_PROP(fpr_cd_funcionario, FieldName("fpa_cd_funcionario"))
    TALVERY_PROP(fpr_cd_prazo, FieldName("fpa_cd_prazo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
