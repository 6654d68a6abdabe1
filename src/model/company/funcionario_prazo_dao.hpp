// TFuncionarioPrazoDao: an employee's payment terms, which the employee download deletes
// whole before it inserts the downloaded list.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/company/funcionario_prazo.hpp"

namespace talvery::model {

class TFuncionarioPrazoDao : public persistence::TGenericDAO<TFuncionarioPrazo> {
  public:
    // Deletes every term row of the employee with cloud identifier `pIdt`.
    static void excluirListaPorFuncionario(TFuncionarioPrazo::Integer pIdt);
};

}  // namespace talvery::model
