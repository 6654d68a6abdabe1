// TPremiacaoPrazoDao: the payment terms of the accumulated awards, replaced whole by the award
// download: it clears one award's rows, then inserts the received ones.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/premiacao_prazo.hpp"

namespace talvery::model {

class TPremiacaoPrazoDao : public persistence::TGenericDAO<TPremiacaoPrazo> {
  public:
    // Deletes every row of the award with key `pPremiacao`, inside the caller's transaction.
    static void LimpaTabela(TPremiacaoPrazo::Integer pPremiacao);
};

}  // namespace talvery::model
