// Clearing the redeemable products of one award.
#include "model/loyalty/premiacao_produto_resgate_dao.hpp"

namespace talvery::model {

void TPremiacaoProdutoResgateDao::LimpaTabela(TPremiacaoProdutoResgate::Integer pPremiacao) {
    executaUpdateInsert(
        " delete from TPremiacaoProdutoResgate where "
        "TPremiacaoProdutoResgate.ppr_cd_premiacao_acumulada = $1",
        {pPremiacao});
}

}  // namespace talvery::model
