// TFuncionarioCargo: an employee's role as the cloud sends it; built from JSON only, never
// stored (the employee download reads its discount).
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TFuncionarioCargo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TFuncionarioCargo)

    Integer fuc_cd_funcionario_cargo = 0;  // cloud identifier of the role
    String fuc_ds_referencia;              // local code of the role
    String fuc_ds_permissao_acesso;        // access rights of the role
    String fuc_cd_usuario;                 // user code
    String fuc_ds_funcionario_cargo;       // role name
    Real fuc_vl_pr_desconto = 0;           // discount of the role
};

}  // namespace talvery::model
