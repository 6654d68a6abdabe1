// The account lookup by kind of transaction, on table and column names (nothing to translate).
#include "model/tills/plano_conta_transacao_dao.hpp"

#include <cstdint>

namespace talvery::model {

TPlanoContaTransacaoDao::Integer TPlanoContaTransacaoDao::BuscaPlanoContaTransacao(
    TtpPlanoContaTransacao tpPlano) {
    const persistence::Query q = executaSql(
        "select coalesce(pct_cd_plano_conta_gerencial, 0) as pct_cd_plano_conta_gerencial"
        " from plano_conta_transacao where pct_cd_tipo = $1",
        {static_cast<std::int32_t>(tpPlano)});
    return q.eof() ? 0 : q.asInteger("pct_cd_plano_conta_gerencial");
}

}  // namespace talvery::model
