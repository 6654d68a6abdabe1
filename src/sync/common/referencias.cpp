// The delete and the code change of a master row that other tables point to, and the references
// to rows the site does not hold.
#include "sync/common/referencias.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "core/text.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "sync/common/registro_recusado.hpp"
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

// The parent rows whose key is among `chaves` and whose column is `de` take `para`; with
// `linhas`, so do the rows of their own under `de`, in the same statement: a foreign key without
// ON UPDATE CASCADE is checked at its end, when the parent and the rows pointing to it hold the
// new code together. The parent moves by its key, never by the code alone, which another parent
// may hold too. Returns how many rows of their own moved.
std::int32_t mudaCodigo(const Referencias& referencias, const std::vector<std::int32_t>& chaves,
                        const persistence::SqlParam& de, const persistence::SqlParam& para,
                        bool linhas) {
    std::string sql = "with pai as (update " + NomeSimples(referencias.tabela) + " set " +
                      NomeSimples(referencias.coluna) + " = $2 where " +
                      NomeSimples(referencias.coluna) + " = $1 and " +
                      NomeSimples(referencias.chave) + " = any($3))";
    std::string soma;
    for (std::size_t i = 0; linhas && i < referencias.proprias.size(); ++i) {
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
        sql + " select (" + (soma.empty() ? std::string("0") : soma) + ")::int4 as movidas",
        {de, para, persistence::SqlParam::array(chaves)});
    return movidas.eof() ? 0 : movidas.asInteger("movidas");
}

// A code no row of the parent nor of its own holds, for the moment a parent leaves the code
// another takes. Short enough for the narrowest code column (three characters).
std::string codigoProvisorio(const Referencias& referencias) {
    constexpr int kCandidatos = 100;
    const auto livreEm = [](std::string_view tabela, std::string_view coluna) {
        return " and not exists (select 1 from " + NomeSimples(tabela) + " where " +
               NomeSimples(coluna) + "::text = c)";
    };
    std::string sql = "select c from (select '~' || n as c, n from generate_series(0, " +
                      std::to_string(kCandidatos - 1) + ") n) k where true" +
                      livreEm(referencias.tabela, referencias.coluna);
    for (const Referencia& p : referencias.proprias) sql += livreEm(p.tabela, p.coluna);
    const auto livre = persistence::GenericDaoEngine::executaSql(sql + " order by n limit 1", {});
    if (livre.eof()) {
        throw Error("Nenhum código provisório livre em " + std::string(referencias.tabela));
    }
    return livre.asString("c");
}

// The parent's other rows that hold the old or the new code of the one whose key is `chave`.
struct Outro {
    std::int32_t chave = 0;
    bool noNovo = false;  // holds the new code; else the old one
    std::optional<std::string> md5;
};

std::vector<Outro> outrosComOsCodigos(service::Tdmp& dmp, const Referencias& referencias,
                                      std::int32_t chave, const std::string& antigo,
                                      const std::string& novo) {
    const std::string coluna = NomeSimples(referencias.coluna);
    const std::string md5 =
        referencias.md5.empty() ? std::string("null::text") : NomeSimples(referencias.md5);
    // Every record of a download asks this: prepared on its second run, not parsed and planned
    // at each.
    const db::Result r = dmp.Conect.execReused(
        "select coalesce(" + NomeSimples(referencias.chave) + ", 0)::int4, " + coluna + " = $2, " +
            md5 + " from " + NomeSimples(referencias.tabela) + " where " + coluna +
            " in ($1, $2) and " + NomeSimples(referencias.chave) + " is distinct from $3",
        {antigo.empty() ? db::Param() : db::Param(antigo), db::Param(novo),
         persistence::SqlParam(chave).value()});
    std::vector<Outro> outros;
    for (int i = 0; i < r.rows(); ++i) {
        outros.push_back({r.getInt32(i, 0), r.getBool(i, 1),
                          r.isNull(i, 2) ? std::nullopt : std::optional(r.getText(i, 2))});
    }
    return outros;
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

void ExigeCodigo(const Referencias& referencias, std::string_view codigo) {
    if (!text::trim(codigo).empty()) return;
    throw RegistroSemCodigo("Registro sem código na resposta da nuvem: " +
                            std::string(referencias.tabela) + "." +
                            std::string(referencias.coluna));
}

void TrocaCodigo(service::Tdmp& dmp, const Referencias& referencias, std::int32_t chave,
                 const std::string& antigo, const std::string& novo) {
    ExigeCodigo(referencias, novo);
    if (antigo == novo) return;
    const persistence::SqlParam de(antigo);
    const persistence::SqlParam para(novo);
    const std::vector<Outro> outros = outrosComOsCodigos(dmp, referencias, chave, antigo, novo);

    // Who leaves the new code for this parent: each holder the walk lists with a digest other
    // than the stored one, whose own record then gives its code. A parent the cloud still lists
    // unchanged keeps it, and this record waits: written beside it, its download would delete or
    // move that parent's rows. A row no record of the cloud stands for (the site's own, or one
    // kept when the cloud removed it) leaves a unique code, and shares any other.
    const bool caminhadaMuda = dmp.caminhadas.temAlteracoes(referencias.tabela);
    std::vector<std::int32_t> deslocados;
    bool ficaNoNovo = false;
    bool antigoLivre = !antigo.empty();
    for (const Outro& o : outros) {
        if (!o.noNovo) {
            antigoLivre = false;
        } else if (caminhadaMuda && dmp.caminhadas.aindaMuda(referencias.tabela, o.chave, o.md5)) {
            deslocados.push_back(o.chave);
        } else if (o.chave > 0 && dmp.caminhadas.listado(referencias.tabela, o.chave)) {
            throw RegistroEmEspera("Registro da nuvem não gravado: o código " + chaveNoLog(para) +
                                   " é do registro " + std::to_string(o.chave) +
                                   " da nuvem, que a caminhada não altera");
        } else if (referencias.codigoUnico) {
            deslocados.push_back(o.chave);
        } else {
            ficaNoNovo = true;
        }
    }

    // The rows naming a code move with the parent only once no other parent holds it.
    std::string provisorio;
    if (!deslocados.empty()) {
        if (!ficaNoNovo) apagaDependentes(referencias, para);
        provisorio = codigoProvisorio(referencias);
        mudaCodigo(referencias, deslocados, para, persistence::SqlParam(provisorio), !ficaNoNovo);
    }
    std::int32_t n = 0;
    if (!antigo.empty()) {
        if (antigoLivre) apagaDependentes(referencias, de);
        n = mudaCodigo(referencias, {chave}, de, para, antigoLivre);
    }
    // A code left free is the displaced parents' until their own records come: in an exchange
    // of two codes, theirs.
    const std::string destino = antigoLivre ? antigo : provisorio;
    if (!deslocados.empty() && antigoLivre) {
        mudaCodigo(referencias, deslocados, persistence::SqlParam(provisorio), de, true);
    }
    for (const std::int32_t d : deslocados) {
        dmp.logRetorno(
            "Registro deixa o código para outro da mesma caminhada: " + chaveNoLog(para) + " -> " +
            chaveNoLog(persistence::SqlParam(destino)) +
            ". Tabela: " + std::string(referencias.tabela) + " chave: " + std::to_string(d));
    }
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

bool AindaSeraGravado(service::Tdmp& dmp, const Referencias& referencias, std::int32_t chave) {
    if (!dmp.caminhadas.temAlteracoes(referencias.tabela)) return false;
    const std::string md5 =
        referencias.md5.empty() ? std::string("null::text") : NomeSimples(referencias.md5);
    const db::Result r =
        dmp.Conect.exec("select " + md5 + " from " + NomeSimples(referencias.tabela) + " where " +
                            NomeSimples(referencias.chave) + " = $1",
                        {persistence::SqlParam(chave).value()});
    if (r.rows() == 0) return false;
    return dmp.caminhadas.aindaMuda(referencias.tabela, chave,
                                    r.isNull(0, 0) ? std::nullopt : std::optional(r.getText(0, 0)));
}

bool AssumeMantida(service::Tdmp& dmp, const Referencias& referencias, std::int32_t id,
                   const std::string& codigo) {
    if (codigo.empty()) return false;
    const persistence::SqlParam chave(id);
    const persistence::SqlParam valor(codigo);
    const std::string tabela = NomeSimples(referencias.tabela);
    const std::string coluna = NomeSimples(referencias.chave);
    const db::Result mantida = dmp.Conect.exec(
        "select " + coluna + " from " + tabela + " where " + NomeSimples(referencias.coluna) +
            " = $2 and " + coluna + " is distinct from $1 and not exists (select 1 from " + tabela +
            " where " + coluna + " = $1) limit 1",
        {chave.value(), valor.value()});
    if (mantida.rows() == 0) return false;
    // A row the cloud still lists is no kept row: its own record gives it its code, and the
    // one it holds now passes to this record once it leaves.
    const std::optional<std::int32_t> antiga =
        mantida.isNull(0, 0) ? std::nullopt : std::optional(mantida.getInt32(0, 0));
    if (antiga && dmp.caminhadas.listado(referencias.tabela, *antiga)) return false;
    persistence::GenericDaoEngine::executaUpdateInsert(
        "update " + tabela + " set " + coluna + " = $1 where " + NomeSimples(referencias.coluna) +
            " = $2 and " + coluna + " is not distinct from $3",
        {chave, valor, antiga ? persistence::SqlParam(*antiga) : persistence::SqlParam()});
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
