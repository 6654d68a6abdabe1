// One statement on the local connection and the READ COMMITTED transaction of one record.
#include "service/integration/transacao.hpp"

namespace talvery::service::TwsTalvery {

void ExecQry(Tdmp& dmp, const std::string& qry) { dmp.Conect.exec(qry); }

TransacaoHandle IniciaTransacao(Tdmp& dmp) {
    // Connection::begin opens READ COMMITTED, the handle's level.
    dmp.Conect.begin();
    return std::make_unique<TTransacao>(dmp.Conect);
}

void FinalizaTransacao(TransacaoHandle& transacao) {
    TransacaoHandle handle = std::move(transacao);
    if (handle && handle->conexao().inTransaction()) handle->conexao().commit();
}

void DesfazTransacao(TransacaoHandle& transacao) {
    if (!transacao || !transacao->conexao().inTransaction()) return;
    transacao->conexao().rollback();
    transacao.reset();
}

}  // namespace talvery::service::TwsTalvery
