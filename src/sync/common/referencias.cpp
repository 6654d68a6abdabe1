// The delete and the code change of a master row that other tables point to, and the references
// to rows the site does not hold.
#include "sync/common/referencias.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "core/error.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

namespace {

std::string restricao(const Referencia& r) {
    return r.filtro.empty() ? std::string() : " and (" + std::string(r.filtro) + ")";
}

std::string condicao(const Referencia& r) {
    return " from " + NomeSimples(r.tabela) + " where " + NomeSimples(r.coluna) + " = $1" +
           restricao(r);
}

void apagaDependentes(const Referencias& referencias, const persistence::SqlParam& valor) {
    for (const Referencia& dependente : referencias.dependentes) {
        persistence::GenericDaoEngine::executaUpdateInsert("delete" + condicao(dependente),
                                                           {valor});
    }
}

bool existe(service::Tdmp& dmp, std::string_view tabela, std::string_view coluna,
            const persistence::SqlParam& valor) {
    const db::Result achada =
        dmp.Conect.exec("select EXISTS (select 1 from " + NomeSimples(tabela) + " where " +
                            NomeSimples(coluna) + " = $1)",
                        {valor.value()});
    return achada.rows() > 0 && achada.getBool(0, 0);
}

// The update of one table's columns that name the parent under $1 (its references in
// `proprias`), to $2: one update per table, since of two updates of one row within a statement
// only one would stand.
std::string mudaTabela(const Referencias& referencias, std::string_view tabela) {
    std::string colunas;
    std::string onde;
    for (const Referencia& p : referencias.proprias) {
        if (p.tabela != tabela) continue;
        const std::string coluna = NomeSimples(p.coluna);
        const std::string nela = coluna + " = $1" + restricao(p);
        colunas += (colunas.empty() ? "" : ", ") + coluna + " = case when " + nela +
                   " then $2 else " + coluna + " end";
        onde += (onde.empty() ? "" : " or ") + std::string("(") + nela + ")";
    }
    return "update " + NomeSimples(tabela) + " set " + colunas + " where " + onde + " returning 1";
}

// The parent's column and the rows of their own under `de` take `para` in one statement: a
// foreign key without ON UPDATE CASCADE is checked at its end, when the parent and the rows
// pointing to it hold the new code together. Returns how many rows of their own moved.
std::int32_t mudaCodigo(const Referencias& referencias, const persistence::SqlParam& de,
                        const persistence::SqlParam& para) {
    std::string sql = "with pai as (update " + NomeSimples(referencias.tabela) + " set " +
                      NomeSimples(referencias.coluna) + " = $2 where " +
                      NomeSimples(referencias.coluna) + " = $1)";
    std::string soma;
    for (std::size_t i = 0; i < referencias.proprias.size(); ++i) {
        const Referencia& p = referencias.proprias[i];
        const auto antes = referencias.proprias.first(i);
        if (std::ranges::any_of(antes, [&](const Referencia& q) { return q.tabela == p.tabela; })) {
            continue;
        }
        const std::string m = "m" + std::to_string(i);
        sql += ", " + m + " as (" + mudaTabela(referencias, p.tabela) + ")";
        soma += (soma.empty() ? "" : " + ") + std::string("(select count(*) from ") + m + ")";
    }
    const auto movidas = persistence::GenericDaoEngine::executaSql(
        sql + " select (" + soma + ")::int4 as movidas", {de, para});
    return movidas.eof() ? 0 : movidas.asInteger("movidas");
}

// A code no row of the parent nor of its own holds, for the moment two parents exchange codes.
// Short enough for the narrowest code column (three characters).
std::string codigoProvisorio(service::Tdmp& dmp, const Referencias& referencias) {
    constexpr int kCandidatos = 100;
    for (int n = 0; n < kCandidatos; ++n) {
        const std::string candidato = "~" + std::to_string(n);
        const persistence::SqlParam valor(candidato);
        bool livre = !existe(dmp, referencias.tabela, referencias.coluna, valor);
        for (const Referencia& p : referencias.proprias) {
            livre = livre && !existe(dmp, p.tabela, p.coluna, valor);
        }
        if (livre) return candidato;
    }
    throw Error("Nenhum código provisório livre em " + std::string(referencias.tabela));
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
    apagaDependentes(referencias, valor);
    return true;
}

void TrocaCodigo(service::Tdmp& dmp, const Referencias& referencias, const std::string& antigo,
                 const std::string& novo) {
    if (antigo.empty() || antigo == novo) return;
    const persistence::SqlParam de(antigo);
    const persistence::SqlParam para(novo);
    apagaDependentes(referencias, de);
    if (referencias.proprias.empty()) return;
    const bool troca =
        referencias.codigoUnico && existe(dmp, referencias.tabela, referencias.coluna, para);
    std::string provisorio;
    if (troca) {
        apagaDependentes(referencias, para);
        provisorio = codigoProvisorio(dmp, referencias);
        mudaCodigo(referencias, para, persistence::SqlParam(provisorio));
    }
    const std::int32_t n = mudaCodigo(referencias, de, para);
    if (troca) mudaCodigo(referencias, persistence::SqlParam(provisorio), de);
    if (n == 0) return;
    std::string nomes;
    for (std::size_t i = 0; i < referencias.proprias.size(); ++i) {
        const Referencia& p = referencias.proprias[i];
        nomes += (i == 0 ? "" : ", ") + std::string(p.tabela) + "." + std::string(p.coluna);
    }
    dmp.logRetorno("Registro movido para o novo código: " + nomes + " (" + std::to_string(n) +
                   "). Tabela: " + std::string(referencias.tabela) + " chave: " + chaveNoLog(de) +
                   " -> " + chaveNoLog(para));
}

bool AssumeMantida(service::Tdmp& dmp, const Referencias& referencias, std::int32_t id,
                   const std::string& codigo) {
    if (codigo.empty()) return false;
    const persistence::SqlParam chave(id);
    const persistence::SqlParam valor(codigo);
    const auto assumida = persistence::GenericDaoEngine::executaSql(
        "with a as (update " + NomeSimples(referencias.tabela) + " set " +
            NomeSimples(referencias.chave) + " = $1 where " + NomeSimples(referencias.coluna) +
            " = $2 and " + NomeSimples(referencias.chave) + " is distinct from $1 and not exists " +
            "(select 1 from " + NomeSimples(referencias.tabela) + " where " +
            NomeSimples(referencias.chave) +
            " = $1) returning 1) select count(*)::int4 as n from a",
        {chave, valor});
    if (assumida.eof() || assumida.asInteger("n") == 0) return false;
    dmp.logRetorno("Registro mantido assumido pelo novo identificador. Tabela: " +
                   std::string(referencias.tabela) + " chave: " + chaveNoLog(valor) + " -> " +
                   std::to_string(id));
    return true;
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
