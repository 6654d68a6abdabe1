// Mapping of TFuncionarioVinculoPdv onto FUNCIONARIO_VINCULO_PDV.
#include "model/company/funcionario_vinculo_pdv.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Stores each member under a column of its own name; the link has its own key, so one employee can
// have several rows, one per fpv_cd_pdv.
TALVERY_DESCRIBE(TFuncionarioVinculoPdv, TableName("FUNCIONARIO_VINCULO_PDV"),
                 KeyField("fpv_cd_funcionario_pdv"))
    TALVERY_PROP(fpv_cd_funcionario_pdv, FieldName("fpv_cd_funcionario_pdv"))
    TALVERY_PROP(fpv_cd_funcionario, FieldName("fpv_cd_funcionario"))
    TALVERY_PROP(fpv_cd_pdv, FieldName("fpv_cd_pdv"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
