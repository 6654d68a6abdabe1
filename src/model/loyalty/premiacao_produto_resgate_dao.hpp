// TPremiacaoProdutoResgateDao: the redeemable products of the accumulated awards, replaced whole by
// the award download: it clears one award's rows, then inserts the received ones.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/premiacao_produto_resgate.hpp"

namespace talvery::model {

class TPremiacaoProdutoResgateDao : public persistence::TGenericDAO<TPremiacaoProdutoResgate> {
  public:
    // Deletes every row of the award with key `pPremiacao`, inside the caller's transaction.
    static void LimpaTabela(TPremiacaoProdutoResgate::Integer pPremiacao);
};

}  // namespace talvery::model
