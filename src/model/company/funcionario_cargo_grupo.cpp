// Mapping of TFuncionarioCargoGrupo onto FUNCIONARIO_CARGO_GRUPO.
#include "model/company/funcionario_cargo_grupo.hpp"

#include "framework/persistence/describe.hpp"

namespace talvery::model {

// Stores each member under a column of its own name. The key is the link's identifier alone, so
// nothing in this mapping keeps a role and product group pair from appearing twice.
TALVERY_DESCRIBE(TFuncionarioCargoGrupo, TableName("FUNCIONARIO_CARGO_GRUPO"),
                 KeyField("fcg_cd_funcionario_cargo_grupo"))
    TALVERY_PROP(fcg_cd_funcionario_cargo_grupo, FieldName("fcg_cd_funcionario_cargo_grupo"))
    TALVERY_PROP(fcg_cd_funcionario_cargo, FieldName("fcg_cd_funcionario_cargo"))
    TALVERY_PROP(fcg_cd_produto_grupo, FieldName("fcg_cd_produto_grupo"))
TALVERY_END_DESCRIBE

}  // namespace talvery::model
