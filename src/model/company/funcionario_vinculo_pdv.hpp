// TFuncionarioVinculoPdv: one terminal an employee may use (FUNCIONARIO_VINCULO_PDV), keyed by
// the link's cloud identifier.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TFuncionarioVinculoPdv : public persistence::TGenericEntity {
    TALVERY_ENTITY(TFuncionarioVinculoPdv)

    Integer fpv_cd_funcionario_pdv = 0;  // cloud identifier of the link; the key
    Integer fpv_cd_funcionario = 0;      // employee's cloud identifier
    Integer fpv_cd_pdv = 0;              // terminal's cloud identifier (IDT of PDV)
};

}  // namespace talvery::model
