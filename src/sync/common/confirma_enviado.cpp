// The confirmation conditioned on the sent values.
#include "sync/common/confirma_enviado.hpp"

#include <string>
#include <vector>

#include "core/credentials.hpp"

namespace talvery::sync {

bool ConfirmaComoEnviado(service::Tdmp& dmp, std::string_view marca,
                         persistence::SqlParams chave, std::span<const ValorEnviado> enviados) {
    const std::string linhaLog = persistence::renderForLog(marca, chave);
    std::string sql(marca);
    for (const ValorEnviado& v : enviados) {
        chave.push_back(v.valor);
        sql += " and " + std::string(v.tabela) + " is not distinct from $" +
               std::to_string(chave.size());
    }
    if (dmp.Conect.exec(sql, persistence::boundValues(chave)).rowsAffected() > 0) return true;
    dmp.logRetorno("Registro alterado durante o envio; fica pendente: " + linhaLog);
    return false;
}

bool ConfirmaComoEnviado(service::Tdmp& dmp, std::string_view marca,
                         persistence::SqlParams chave, const db::Result& linhas, int row,
                         std::span<const ColunaEnviada> enviados) {
    std::vector<ValorEnviado> valores;
    valores.reserve(enviados.size());
    for (const ColunaEnviada& c : enviados) {
        // The text the server gave the selection, bound untyped, reads back as the column's own
        // type: a value compares equal exactly when it is still the one sent.
        const int coluna = linhas.column(c.selecao);
        if (linhas.isNull(row, coluna)) {
            valores.push_back({c.tabela, persistence::SqlParam()});
        } else {
            std::string valor(linhas.getView(row, coluna));
            valores.push_back({c.tabela, credentials::isCredentialName(c.tabela)
                                             ? persistence::SqlParam::secret(std::move(valor))
                                             : persistence::SqlParam(std::move(valor))});
        }
    }
    return ConfirmaComoEnviado(dmp, marca, std::move(chave), valores);
}

}  // namespace talvery::sync
