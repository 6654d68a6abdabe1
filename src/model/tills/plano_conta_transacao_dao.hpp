// TPlanoContaTransacaoDao: the account assignments through the generic data access, and the
// account of one kind of transaction.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/plano_conta_transacao.hpp"

namespace talvery::model {

class TPlanoContaTransacaoDao : public persistence::TGenericDAO<TPlanoContaTransacao> {
  public:
    using Integer = TPlanoContaTransacao::Integer;

    // The account of the first row of kind `tpPlano` the server returns; 0 when no row has the
    // kind or its account is null. Not logged.
    static Integer BuscaPlanoContaTransacao(TtpPlanoContaTransacao tpPlano);
};

}  // namespace talvery::model
