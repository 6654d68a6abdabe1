// Mapping of TFuncionarioCargo: column names without a table, since no data access stores it.
#include "model/company/funcionario_cargo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

TALVERY_DESCRIBE(TFuncionarioCargo)
    TALVERY_PROP(fuc_cd_funcionario_cargo, FieldName("FUC_CD_FUNCIONARIO_CARGO"))
    TALVERY_PROP(fuc_ds_referencia, FieldName("FUC_DS_REFERENCIA"))
    TALVERY_PROP(fuc_ds_permissao_acesso, FieldName("FUC_DS_PERMISSAO_ACESSO"))
    TALVERY_PROP(fuc_cd_usuario, FieldName("FUC_CD_USUARIO"))
    TALVERY_PROP(fuc_ds_funcionario_cargo, FieldName("FUC_DS_FUNCIONARIO_CARGO"))
    TALVERY_PROP(fuc_vl_pr_desconto, FieldName("FUC_VL_PR_DESCONTO"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
