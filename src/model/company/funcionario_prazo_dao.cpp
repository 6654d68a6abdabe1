// Deletion of an employee's payment terms.
#include "model/company/funcionario_prazo_dao.hpp"

namespace talvery::model {

void TFuncionarioPrazoDao::excluirListaPorFuncionario(TFuncionarioPrazo::Integer pIdt) {
    executaUpdateInsert(
        "delete  from TFuncionarioPrazo  where TFuncionarioPrazo.fpr_cd_funcionario = $1", {pIdt});
}

}  // namespace talvery::model
