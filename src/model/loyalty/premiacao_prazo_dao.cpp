// Clearing the payment terms of one award.
#include "model/loyalty/premiacao_prazo_dao.hpp"

namespace talvery::model {

void TPremiacaoPrazoDao::LimpaTabela(TPremiacaoPrazo::Integer pPremiacao) {
    executaUpdateInsert(
        " delete from TPremiacaoPrazo where TPremiacaoPrazo.prp_cd_premiacao_acumulada = $1",
        {pPremiacao});
}

}  // namespace talvery::model
