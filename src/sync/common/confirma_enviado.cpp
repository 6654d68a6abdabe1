// The confirmation conditioned on the sent values.
#include "sync/common/confirma_enviado.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/credentials.hpp"

namespace talvery::sync {

namespace {

// Types whose values have no equality operator: their stored text is what was read.
bool semIgualdade(Oid tipo) {
    // PostgreSQL gives its built-in types fixed identifiers, so no catalogue read is needed. jsonb
    // has an equality operator and is compared as itself.
    constexpr Oid kJson = 114;
    constexpr Oid kXml = 142;
    constexpr Oid kPoint = 600;
    return tipo == kJson || tipo == kXml || tipo == kPoint;
}

}  // namespace

// Keeps a reference to `linhas`, not a copy: the result must outlive this object and every
// confirmation made through it.
LinhasLidas::LinhasLidas(service::Tdmp& dmp, const db::Result& linhas, std::string_view tabela,
                         std::span<const ColunaEnviada> calculadas, std::string estado,
                         OrigemLida origem)
    : linhas_(linhas), estado_(std::move(estado)) {
    for (const ColunaEnviada& k : calculadas) {
        colunas_.push_back({std::string(k.tabela), linhas.column(k.selecao), false,
                            credentials::isCredentialName(k.tabela)});
    }
    if (tabela.empty()) return;
    // to_regclass gives null for a name it can't resolve; no attribute then matches and only
    // `calculadas` are compared.
    const db::Result atributos = dmp.Conect.exec(
        "select a.attrelid::text, a.attnum::text, a.attname from pg_attribute a"
        " where a.attrelid = to_regclass($1) and a.attnum > 0 and not a.attisdropped",
        persistence::boundValues({std::string(tabela)}));
    for (int c = 0; c < linhas.columns(); ++c) {
        const Oid tabelaOrigem = PQftable(linhas.get(), c);
        const int numero = PQftablecol(linhas.get(), c);
        // A computed expression has no origin table. A joined table's column has one, but its
        // identifier differs from `tabela`'s, so the loop below passes over it.
        const bool semOrigem = tabelaOrigem == InvalidOid || numero <= 0;
        if (semOrigem && origem != OrigemLida::Nome) continue;
        for (int a = 0; a < atributos.rows(); ++a) {
            const bool dela = semOrigem ? atributos.getText(a, 2) == PQfname(linhas.get(), c)
                                        : atributos.getText(a, 0) == std::to_string(tabelaOrigem) &&
                                              atributos.getText(a, 1) == std::to_string(numero);
            if (!dela) continue;
            const std::string nome = atributos.getText(a, 2);
            colunas_.push_back({dmp.Conect.escapeIdentifier(nome), c,
                                semIgualdade(linhas.columnType(c)),
                                credentials::isCredentialName(nome)});
        }
    }
}

bool ConfirmaComoLido(service::Tdmp& dmp, std::string_view marca, persistence::SqlParams chave,
                      const LinhasLidas& lidas, int row) {
    // Rendered before the read values join `chave`, so the log line shows the mark with its own
    // parameters only.
    const std::string linhaLog = persistence::renderForLog(marca, chave);
    std::string sql(marca);
    // The parentheses keep an "or" inside the state from widening the key condition. `marca` must
    // end inside its where clause, because conditions are appended to it.
    if (!lidas.estado_.empty()) sql += " and (" + lidas.estado_ + ")";
    const db::Result& linhas = lidas.linhas_;
    for (const LinhasLidas::Coluna& c : lidas.colunas_) {
        if (linhas.isNull(row, c.selecao)) {
            chave.push_back(persistence::SqlParam());
        } else {
            std::string valor(linhas.getView(row, c.selecao));
            chave.push_back(c.secreto ? persistence::SqlParam::secret(std::move(valor))
                                : persistence::SqlParam(std::move(valor)));
        }
        // The number is the size after the push: with two values in `chave`, the first column read
        // becomes $3. "is not distinct from" lets a null read match a null still stored, which "="
        // would not.
        const std::string n = "$" + std::to_string(chave.size());
        // The text the server gave the selection, bound untyped, reads back as the column's own
        // type (a padded character column compares equal to its padded text).
        sql += c.comoTexto ? " and " + c.tabela + "::text is not distinct from " + n + "::text"
                           : " and " + c.tabela + " is not distinct from " + n;
    }
    // Comparison and mark are one statement, so no change can slip in between them. A row deleted
    // meanwhile also affects none and is reported as changed.
    if (dmp.Conect.exec(sql, persistence::boundValues(chave)).rowsAffected() > 0) return true;
    dmp.logRetorno("Registro alterado durante o envio; fica pendente: " + linhaLog);
    return false;
}

bool RegistraComoLido(service::Tdmp& dmp, std::string_view marca, persistence::SqlParams chave,
                      std::string_view identifica, const persistence::SqlParams& valores,
                      const LinhasLidas& lidas, int row) {
    if (ConfirmaComoLido(dmp, marca, std::move(chave), lidas, row)) return true;
    // Runs without the comparison of read values, which has just failed. The result stays false
    // although the identifier was sent to the row.
    dmp.Conect.exec(std::string(identifica), persistence::boundValues(valores));
    return false;
}

}  // namespace talvery::sync
