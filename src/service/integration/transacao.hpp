// One statement on the local connection and the READ COMMITTED transaction of one downloaded
// record: IniciaTransacao, the work, FinalizaTransacao; on any error DesfazTransacao.
#pragma once

#include <memory>
#include <string>

#include "platform/database/connection.hpp"
#include "service/dm_principal.hpp"

namespace talvery::service::TwsTalvery {

// Runs one statement on dmp.Conect, no result set. Errors propagate.
void ExecQry(Tdmp& dmp, const std::string& qry);

// The handle of an open transaction; it carries its isolation level. The caller keeps it from
// IniciaTransacao to FinalizaTransacao or DesfazTransacao and uses it for nothing else.
class TTransacao {
  public:
    enum class Isolamento {
        ReadCommitted,  // the only level the download steps use
    };

    explicit TTransacao(db::Connection& conexao) : conexao_(&conexao) {}
    Isolamento isolamento() const noexcept { return Isolamento::ReadCommitted; }
    db::Connection& conexao() const noexcept { return *conexao_; }

  private:
    db::Connection* conexao_;
};

using TransacaoHandle = std::unique_ptr<TTransacao>;

// Starts a READ COMMITTED transaction on dmp.Conect.
TransacaoHandle IniciaTransacao(Tdmp& dmp);
// Commits when the connection is in a transaction; always releases the handle and leaves the
// caller's variable empty. An empty handle is no error.
void FinalizaTransacao(TransacaoHandle& transacao);
// Rolls back when the connection is in a transaction; otherwise nothing happens.
void DesfazTransacao(TransacaoHandle& transacao);

}  // namespace talvery::service::TwsTalvery
