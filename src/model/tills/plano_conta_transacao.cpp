// Mapping of TPlanoContaTransacao onto plano_conta_transacao, and the account lookup by kind.
#include "model/tills/plano_conta_transacao.hpp"

#include "framework/persistence/describe.hpp"
#include "model/tills/plano_conta_transacao_dao.hpp"

namespace talvery::model {

// Ties each property to the column of its own name and keys the row by
// pct_cd_plano_conta_transacao. RetornaPlanoContaTransacao then gives callers the lookup as a free
// function: it passes the kind on unchanged, so they need only the entity's header and not the
// data access class.
TALVERY_DESCRIBE(TPlanoContaTransacao, TableName("plano_conta_transacao"),
                 KeyField("pct_cd_plano_conta_transacao"))
    TALVERY_PROP(pct_cd_plano_conta_transacao, FieldName("pct_cd_plano_conta_transacao"))
    TALVERY_PROP(pct_cd_plano_conta_gerencial, FieldName("pct_cd_plano_conta_gerencial"))
    TALVERY_PROP(pct_fl_tipo, FieldName("pct_fl_tipo"))
    TALVERY_PROP(pct_ds_tipo, FieldName("pct_ds_tipo"))
    TALVERY_PROP(pct_cd_tipo, FieldName("pct_cd_tipo"))
TALVERY_END_DESCRIBE

TPlanoContaTransacao::Integer RetornaPlanoContaTransacao(TtpPlanoContaTransacao tipo) {
    return TPlanoContaTransacaoDao::BuscaPlanoContaTransacao(tipo);
}

}  // namespace talvery::model
