// TFuncionarioCargoGrupo: one product group linked to one employee role
// (FUNCIONARIO_CARGO_GRUPO), keyed by the link's cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TFuncionarioCargoGrupo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TFuncionarioCargoGrupo)

    Integer fcg_cd_funcionario_cargo_grupo = 0;  // cloud identifier of the link; the key
    String fcg_cd_funcionario_cargo;             // role code, as FUNC of FUNCIONARIOS holds it
    Integer fcg_cd_produto_grupo = 0;            // product group's cloud identifier
};

}  // namespace talvery::model
