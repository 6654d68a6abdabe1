// The registered rules of the rows the site owns, and the statements the downloads run by them.
#include "sync/common/do_site.hpp"

#include <string>
#include <variant>
#include <vector>

#include "core/text.hpp"
#include "sync/common/tabela.hpp"

namespace talvery::sync {

namespace {

// Keeps at most one rule per table, which the functions below turn into SQL. RegistraDoSite fills
// the list and RegraDoSite searches it. The row test, the key query and the delete all go through
// that search, so registration has to be finished before the first of them runs.
struct Registrada {
    std::string tabela;  // lower case
    std::string condicao;
    // Points into the two strings of this same element, so it holds only while the element stays
    // in place.
    Regra visao;
};

// Written once at start-up by the composition root, on the main thread, before any cycle.
std::vector<Registrada>& regras() {
    // No lock guards this list: reading it from several threads relies on nothing being registered
    // meanwhile.
    static std::vector<Registrada> r;
    return r;
}

// An empty result stands both for a table without a rule and for a rule with an empty condition;
// callers then skip their statement.
std::string condicaoDe(const persistence::EntityClass& cls) {
    const Regra* regra = RegraDoSite(cls.tableName());
    return regra == nullptr ? std::string() : std::string(regra->condicao);
}

}  // namespace

// Pointers obtained from RegraDoSite before a further call may dangle, since erasing and appending
// move the elements.
void RegistraDoSite(std::span<const Regra> novas) {
    std::vector<Registrada>& r = regras();
    for (const Regra& d : novas) {
        std::string tabela = text::lowerAscii(NomeSimples(d.tabela));
        // The search returns the first match, so an older entry left in place would hide the new
        // one.
        std::erase_if(r, [&](const Registrada& x) { return x.tabela == tabela; });
        r.push_back(Registrada{std::move(tabela), std::string(d.condicao), {}});
    }
    // The views point into the strings, which no longer move.
    for (Registrada& x : r) x.visao = Regra{x.tabela, x.condicao};
}

const Regra* RegraDoSite(std::string_view tabela) {
    const std::string nome = text::lowerAscii(tabela);
    for (const Registrada& x : regras()) {
        if (x.tabela == nome) return &x.visao;
    }
    return nullptr;
}

void LogDoSite(service::Tdmp& dmp, std::string_view tabela, std::string_view chave) {
    dmp.logRetorno("Registro do site mantido: ainda não aceito pela nuvem. Tabela: " +
                   std::string(tabela) + " chave: " + std::string(chave));
}

namespace detalhe {

bool LinhaDoSite(const persistence::EntityClass& cls, const persistence::SqlParam& chave) {
    const std::string condicao = condicaoDe(cls);
    if (condicao.empty() || cls.keyFields().empty()) return false;
    // The parentheses keep an `or` inside the rule tied to the key: `id = $1 and a or b` would
    // also be true through another row where b holds. Only the first key column is compared.
    const persistence::Query q = persistence::GenericDaoEngine::executaSql(
        "select exists (select 1 from " + cls.tableName() + " where " + cls.firstKey() +
            " = $1 and (" + condicao + ")) as do_site",
        {chave});
    return !q.eof() && q.result().getBool(q.row(), 0);
}

std::unordered_set<std::string> ChavesDoSite(const persistence::EntityClass& cls,
                                             const std::vector<std::string>& chaves) {
    std::unordered_set<std::string> doSite;
    const std::string condicao = condicaoDe(cls);
    if (condicao.empty() || cls.keyFields().empty() || chaves.empty()) return doSite;
    const std::string& chave = cls.firstKey();
    // The array is read as one of the key column's type, so that its index finds the rows: a
    // download asks this once per record, of a table it fills.
    for (persistence::Query q = persistence::GenericDaoEngine::executaSql(
             "select " + chave + "::text from " + cls.tableName() + " where " + chave +
                 " = any($1) and (" + condicao + ")",
             {persistence::SqlParam::array(chaves)});
         !q.eof(); q.next()) {
        doSite.insert(q.result().getText(q.row(), 0));
    }
    return doSite;
}

// An Int32 or Int64 key of 42 gives "42", the same text ChavesDoSite reads back, so the two
// compare equal. A key of 0 gives "", which SemOsDoSite does not look up, so that element stays in
// the list.
std::string ChaveDe(const persistence::EntityClass& cls, const persistence::TGenericEntity& e) {
    if (cls.keyFields().empty()) return {};
    for (const persistence::MappedColumn& c : cls.mappedColumns()) {
        if (!cls.isKeyColumn(c.column) || text::lowerAscii(c.column) !=
                                              text::lowerAscii(cls.firstKey())) {
            continue;
        }
        const persistence::PropertyValue v = c.property->get(e);
        if (const auto* i = std::get_if<std::int32_t>(&v)) return *i == 0 ? "" : std::to_string(*i);
        if (const auto* l = std::get_if<std::int64_t>(&v)) return *l == 0 ? "" : std::to_string(*l);
        if (const auto* s = std::get_if<std::string>(&v)) return *s;
        // A key value of any other type counts as no key.
        return {};
    }
    return {};
}

void ApagaForaDoSite(const persistence::EntityClass& cls, std::string_view coluna,
                     const persistence::SqlParam& valor) {
    const Regra* regra = RegraDoSite(cls.tableName());
    // Without a rule the last condition is `true`, and every row matching `valor` goes. Only
    // `valor` is bound; the column name becomes part of the statement's text.
    persistence::GenericDaoEngine::executaUpdateInsert(
        "delete from " + cls.tableName() + " where " + NomeSimples(coluna) + " = $1 and " +
            (regra == nullptr ? std::string("true") : Condicao(Nao(*regra))),
        {valor});
}

}  // namespace detalhe

}  // namespace talvery::sync
