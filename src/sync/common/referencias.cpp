// The delete and the code change of a master row that other tables point to, and the references
// to rows the site does not hold.
#include "sync/common/referencias.hpp"

#include <cstdint>
#include <string>
#include <utility>

#include "framework/persistence/generic_dao.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

namespace {

std::string condicao(const Referencia& r) {
    return " from " + NomeSimples(r.tabela) + " where " + NomeSimples(r.coluna) + " = $1";
}

std::string chaveNoLog(const persistence::SqlParam& valor) {
    std::string texto;
    valor.appendLogLiteral(texto);
    return texto;
}

}  // namespace

bool LiberaExclusao(service::Tdmp& dmp, const Referencias& referencias,
                    const persistence::SqlParam& valor) {
    for (const Referencia& propria : referencias.proprias) {
        const db::Result achada =
            dmp.Conect.exec("select EXISTS (select 1" + condicao(propria) + ")", {valor.value()});
        if (achada.rows() == 0 || !achada.getBool(0, 0)) continue;
        if (!referencias.inativa.empty()) {
            persistence::GenericDaoEngine::executaUpdateInsert(
                "update " + NomeSimples(referencias.tabela) + " set " +
                    NomeSimples(referencias.inativa) + " = $2 where " +
                    NomeSimples(referencias.coluna) + " = $1",
                {valor, persistence::SqlParam(referencias.valorInativo)});
        }
        dmp.logRetorno("Registro mantido: referenciado por " + std::string(propria.tabela) + "." +
                       std::string(propria.coluna) + ". Tabela: " +
                       std::string(referencias.tabela) + " chave: " + chaveNoLog(valor));
        return false;
    }
    for (const Referencia& dependente : referencias.dependentes) {
        persistence::GenericDaoEngine::executaUpdateInsert("delete" + condicao(dependente),
                                                           {valor});
    }
    return true;
}

void TrocaCodigo(service::Tdmp& dmp, const Referencias& referencias, const std::string& antigo,
                 const std::string& novo) {
    if (antigo.empty() || antigo == novo) return;
    const persistence::SqlParam de(antigo);
    for (const Referencia& dependente : referencias.dependentes) {
        persistence::GenericDaoEngine::executaUpdateInsert("delete" + condicao(dependente), {de});
    }
    if (referencias.proprias.empty()) return;
    // One statement: a foreign key without ON UPDATE CASCADE is checked at its end, when the
    // parent and the rows pointing to it hold the new code together.
    std::string sql = "with pai as (update " + NomeSimples(referencias.tabela) + " set " +
                      NomeSimples(referencias.coluna) + " = $2 where " +
                      NomeSimples(referencias.coluna) + " = $1)";
    std::string soma;
    std::string nomes;
    for (std::size_t i = 0; i < referencias.proprias.size(); ++i) {
        const Referencia& p = referencias.proprias[i];
        const std::string m = "m" + std::to_string(i);
        sql += ", " + m + " as (update " + NomeSimples(p.tabela) + " set " + NomeSimples(p.coluna) +
               " = $2 where " + NomeSimples(p.coluna) + " = $1 returning 1)";
        soma += (i == 0 ? "" : " + ") + std::string("(select count(*) from ") + m + ")";
        nomes += (i == 0 ? "" : ", ") + std::string(p.tabela) + "." + std::string(p.coluna);
    }
    const persistence::SqlParam para(novo);
    const auto movidas = persistence::GenericDaoEngine::executaSql(
        sql + " select (" + soma + ")::int4 as movidas", {de, para});
    const std::int32_t n = movidas.eof() ? 0 : movidas.asInteger("movidas");
    if (n == 0) return;
    dmp.logRetorno("Registro movido para o novo código: " + nomes + " (" + std::to_string(n) +
                   "). Tabela: " + std::string(referencias.tabela) + " chave: " + chaveNoLog(de) +
                   " -> " + chaveNoLog(para));
}

Ausentes::Ausentes(service::Tdmp& dmp, std::string_view tabela, std::string chave)
    : dmp_(dmp), tabela_(tabela), chave_(std::move(chave)) {}

bool Ausentes::presente(const Aponta& aponta, const persistence::SqlParam& valor) {
    const std::string texto = chaveNoLog(valor);
    const bool nenhum =
        valor.render() == persistence::SqlParam::Render::Null || texto == "0" || texto == "''";
    if (!nenhum) {
        const db::Result achada =
            dmp_.Conect.exec("select EXISTS (select 1 from " + NomeSimples(aponta.alvo) +
                                 " where " + NomeSimples(aponta.alvoColuna) + " = $1)",
                             {valor.value()});
        if (achada.rows() > 0 && achada.getBool(0, 0)) return true;
    }
    anota(aponta.tabela, aponta.coluna, texto);
    return false;
}

void Ausentes::anota(std::string_view tabela, std::string_view coluna, std::string_view valor) {
    notas_.push_back(std::string(tabela) + "." + std::string(coluna) + " = " + std::string(valor));
}

void Ausentes::registra() {
    if (notas_.empty()) return;
    std::string linha = "Referência sem registro no site, deixada de fora: ";
    for (std::size_t i = 0; i < notas_.size(); ++i) linha += (i == 0 ? "" : ", ") + notas_[i];
    dmp_.logRetorno(linha + ". Tabela: " + tabela_ + " chave: " + chave_);
    notas_.clear();
}

}  // namespace talvery::sync
