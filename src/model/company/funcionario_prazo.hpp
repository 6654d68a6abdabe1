// TFuncionarioPrazo: one payment term an employee may grant (FUNCIONARIO_PRAZO); an employee's
// terms are replaced whole by the employee download.
#pragma once

#include "framework/persistence/entity.hpp"

namespace talvery::model {

class TFuncionarioPrazo : public persistence::TGenericEntity {
    TALVERY_ENTITY(TFuncionarioPrazo)

    Integer fpr_cd_funcionario = 0;  // employee's cloud identifier
    Integer fpr_cd_prazo = 0;        // payment term's cloud identifier
};

}  // namespace talvery::model
