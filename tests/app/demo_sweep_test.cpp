// The downloads swept through the running program, with cases derived, not listed: a first
// cycle of the demo's data set shows which tables the downloads write; the catalogue of the
// database the service built (every list entry run) gives each such table's NOT NULL text
// columns without a default, its unique constraints and indexes and its foreign keys; the data
// set's route files give the cloud member that fills each column. For each column, the route
// that carries its member serves it empty; for each unique constraint, a child list that carries
// all its members serves its first element twice; for each foreign key, the record that fills
// its column names a row the referenced table lacks. Every case is one cycle of fresh copies of
// both sites: the cycle ends normally, the table holds as many rows as in the first cycle (a
// row whose NOT NULL reference names no row is left out, and the log says so), and the running
// site's pending till and sale still go up in that cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_passos.hpp"
#include "app/demo_rodada.hpp"
#include "app/linhas_nomeadas.hpp"
#include "core/text.hpp"
#include "framework/persistence/registry.hpp"
#include "json/json.hpp"
#include "service/dm_principal.hpp"
#include "service/process_end.hpp"
#include "service/sql_text.hpp"
#include "standin/demo_data.hpp"
#include "standin/routines.hpp"
#include "sync/common/identificador_caixa.hpp"
#include "sync/common/passos_marcados.hpp"
#include "sync/common/registro_sql.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kReinicia = "Reinicia Processo";
// The running site's pending till closing and sale: their sent flags.
constexpr std::string_view kCaixa = "fechacaixa.integracaoweb";
constexpr std::string_view kVenda = "pedido.integracaoweb";

// Whether any object below `v` has a member of one of `nomes` (case ignored).
bool temMembro(const json::Value& v, const std::set<std::string>& nomes) {
    if (v.isObject()) {
        for (const json::Member& m : v.members()) {
            if (eUmDos(m.name, nomes) || temMembro(m.value, nomes)) return true;
        }
    }
    if (v.isArray()) {
        for (const json::Value& i : v.items()) {
            if (temMembro(i, nomes)) return true;
        }
    }
    return false;
}

// Sets the first member of one of `nomes` that holds a text or a number to the empty text:
// one record's field, so that the other elements of its list stay as the cloud sent them.
bool esvaziar(json::Value& v, const std::set<std::string>& nomes) {
    if (v.isObject()) {
        for (json::Member& m : v.members()) {
            if (eUmDos(m.name, nomes) && (m.value.isString() || m.value.isNumber())) {
                m.value = json::Value::string("");
                return true;
            }
            if (esvaziar(m.value, nomes)) return true;
        }
    }
    if (v.isArray()) {
        for (json::Value& i : v.items()) {
            if (esvaziar(i, nomes)) return true;
        }
    }
    return false;
}

// Whether the object has, for each column, a member of one of its names.
bool temTodos(const json::Value& objeto, const std::vector<std::set<std::string>>& colunas) {
    if (!objeto.isObject()) return false;
    return std::all_of(colunas.begin(), colunas.end(), [&](const std::set<std::string>& nomes) {
        return std::any_of(objeto.members().begin(), objeto.members().end(),
                           [&](const json::Member& m) { return eUmDos(m.name, nomes); });
    });
}

// Where a reply's tree stands: the data set's wrapper or the cloud's envelope, the reply's own
// content (the walk's or a mirror's list, or the record), or inside a record.
enum class Onde { Envelope, Conteudo, Registro };

// Repeats the first element of every list nested in a record (a child list; the reply's own
// list is the walk's or a mirror's) whose first element carries every column of the
// constraint.
std::size_t repetir(json::Value& v, const std::vector<std::set<std::string>>& colunas, Onde onde) {
    std::size_t n = 0;
    switch (onde) {
        case Onde::Envelope:
            if (v.isObject() && v.has("standin_by_member")) {
                for (json::Member& m : v.members()) {
                    if (m.name == "default") n += repetir(m.value, colunas, Onde::Envelope);
                    if (m.name != "replies" || !m.value.isObject()) continue;
                    for (json::Member& r : m.value.members()) {
                        n += repetir(r.value, colunas, Onde::Envelope);
                    }
                }
                return n;
            }
            if (v.isObject() && v.findIgnoreCase("OBJ") != nullptr) {
                // Beside the record, a reply carries its child lists (VEICULO, MOTORISTA).
                for (json::Member& m : v.members()) {
                    n += repetir(
                        m.value, colunas,
                        text::equalsIgnoreCase(m.name, "OBJ") ? Onde::Conteudo : Onde::Registro);
                }
                return n;
            }
            return repetir(v, colunas, Onde::Conteudo);
        case Onde::Conteudo:
            if (v.isArray()) {
                for (json::Value& i : v.items()) n += repetir(i, colunas, Onde::Conteudo);
            }
            if (v.isObject()) {
                for (json::Member& m : v.members()) n += repetir(m.value, colunas, Onde::Registro);
            }
            return n;
        case Onde::Registro:
            if (v.isArray() && !v.items().empty() && temTodos(v.items().front(), colunas)) {
                json::Value copia = v.items().front();
                v.items().push_back(std::move(copia));
                ++n;
            }
            if (v.isArray()) {
                for (json::Value& i : v.items()) n += repetir(i, colunas, Onde::Registro);
            }
            if (v.isObject()) {
                for (json::Member& m : v.members()) n += repetir(m.value, colunas, Onde::Registro);
            }
            return n;
    }
    return n;
}

// The objects of a reply's tree that stand for rows, each with whether it is an element of a
// child list (a list nested in a record, or beside the record in the reply) rather than one of
// the reply's own records, walked as `repetir` walks them.
struct Objeto {
    json::Value* valor;
    bool filho;
};

void objetos(json::Value& v, Onde onde, std::vector<Objeto>& saida) {
    if (onde == Onde::Envelope && v.isObject() && v.has("standin_by_member")) {
        for (json::Member& m : v.members()) {
            if (m.name == "default") objetos(m.value, Onde::Envelope, saida);
            if (m.name != "replies" || !m.value.isObject()) continue;
            for (json::Member& r : m.value.members()) objetos(r.value, Onde::Envelope, saida);
        }
        return;
    }
    if (onde == Onde::Envelope && v.isObject() && v.findIgnoreCase("OBJ") != nullptr) {
        for (json::Member& m : v.members()) {
            const bool conteudo = text::equalsIgnoreCase(m.name, "OBJ");
            objetos(m.value, conteudo ? Onde::Conteudo : Onde::Registro, saida);
        }
        return;
    }
    if (onde == Onde::Envelope) onde = Onde::Conteudo;
    if (v.isArray()) {
        for (json::Value& i : v.items()) objetos(i, onde, saida);
    }
    if (v.isObject()) {
        saida.push_back({&v, onde == Onde::Registro});
        for (json::Member& m : v.members()) objetos(m.value, Onde::Registro, saida);
    }
}

// How many of the columns the object has a member of.
std::size_t quantas(const json::Value& objeto, const std::vector<std::set<std::string>>& colunas) {
    return static_cast<std::size_t>(std::count_if(
        colunas.begin(), colunas.end(),
        [&](const std::set<std::string>& nomes) { return temTodos(objeto, {nomes}); }));
}

// Serves the column's member empty where the table's row comes from. A table whose row is an
// element of a child list (the element carries more members of the table's other columns than
// any of the reply's own records) has the member emptied in the first such element, set there
// empty when the element lacks it: the parent's own member of the same name is the parent's,
// and emptying it tries the parent's row, not this one. Any other table: the first member.
bool esvaziarNaLinha(json::Value& v, const std::set<std::string>& nomes, const std::string& nome,
                     const std::vector<std::set<std::string>>& outras) {
    std::vector<Objeto> todos;
    objetos(v, Onde::Envelope, todos);
    std::size_t proprio = 0;
    const Objeto* elemento = nullptr;
    std::size_t noElemento = 0;
    for (const Objeto& o : todos) {
        const std::size_t n = quantas(*o.valor, outras);
        if (!o.filho) proprio = std::max(proprio, n);
        if (o.filho && n > noElemento) {
            elemento = &o;
            noElemento = n;
        }
    }
    if (elemento == nullptr || noElemento <= proprio) return esvaziar(v, nomes);
    for (json::Member& m : elemento->valor->members()) {
        if (eUmDos(m.name, nomes) && (m.value.isString() || m.value.isNumber())) {
            m.value = json::Value::string("");
            return true;
        }
    }
    if (elemento->valor->findIgnoreCase(nome) != nullptr) return false;
    elemento->valor->add(nome, json::Value::string(""));
    return true;
}

// Where the member of `nomes` fills a row of the table: the object (text or number member)
// that carries the most members of the table's other columns, the first of them on a tie.
// Nothing when no object of the tree carries the member beside another column of the table.
struct Apontado {
    json::Value* valor = nullptr;
    std::size_t outras = 0;
};

void procurarApontado(json::Value& v, const std::set<std::string>& nomes,
                      const std::vector<std::set<std::string>>& outras, Apontado& melhor) {
    if (v.isObject()) {
        json::Value* aqui = nullptr;
        std::size_t n = 0;
        for (json::Member& m : v.members()) {
            if (aqui == nullptr && eUmDos(m.name, nomes) &&
                (m.value.isString() || m.value.isNumber())) {
                aqui = &m.value;
            }
        }
        if (aqui != nullptr) {
            for (const std::set<std::string>& c : outras) {
                n += temTodos(v, {c}) ? 1 : 0;
            }
            if (n > melhor.outras) melhor = {aqui, n};
        }
        for (json::Member& m : v.members()) procurarApontado(m.value, nomes, outras, melhor);
    }
    if (v.isArray()) {
        for (json::Value& i : v.items()) procurarApontado(i, nomes, outras, melhor);
    }
}

// A row of the closing table: the request that writes the table, the column, the constraint,
// and what the step does now.
struct Linha {
    std::string rota;
    std::string coluna;
    std::string restricao;
    std::string agora;
};

class DemoSweep : public DemoRodadas {
  protected:
    // The tables the first cycle's downloads changed on any site.
    static std::set<std::string> tabelasBaixadas(const Rodada& r) {
        std::set<std::string> tabelas;
        for (const auto& [_, ciclo] : r.ciclo) {
            for (const auto& [tabela, m] : ciclo.baixadas) {
                if (m.inseridas + m.alteradas > 0) tabelas.insert(text::lowerAscii(tabela));
            }
        }
        return tabelas;
    }

    // Rows per table on each site.
    static std::map<std::string, std::string> linhas(Rodada& r, const std::string& tabela) {
        std::map<std::string, std::string> n;
        for (auto& [nome, conn] : r.conexoes) {
            n[nome] = contar(conn, "select count(*) from " + tabela);
        }
        return n;
    }

    // Whether a line of the log notes a reference to a row the site lacks and names `trecho`.
    static bool ausenteNoLog(const std::string& log, const std::string& trecho) {
        std::istringstream linhasDoLog(log);
        for (std::string l; std::getline(linhasDoLog, l);) {
            if (l.find("Referência sem registro no site, deixada de fora:") != std::string::npos &&
                l.find(trecho) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // What every case must show: the cycle ended normally, the table holds the rows of the
    // first cycle, and the running site's pending till and sale went up in it.
    // `deixadas`: the case's rows name a row the site lacks and are left out, the log says so.
    void confereRodada(Rodada& r, Rodada& base, const std::string& tabela, bool deixadas) {
        EXPECT_FALSE(r.terminou);
        EXPECT_EQ(sync::test::ocorrencias(r.log, kReinicia), 0u)
            << r.log.substr(r.log.rfind(kReinicia) == std::string::npos ? 0
                            : r.log.rfind(kReinicia) > 3000 ? r.log.rfind(kReinicia) - 3000
                                                            : 0,
                            3200);
        EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
        if (deixadas) {
            EXPECT_TRUE(ausenteNoLog(r.log, " " + tabela + ".")) << tabela;
        } else {
            EXPECT_EQ(linhas(r, tabela), linhas(base, tabela));
        }
        const demo::CicloSite& operando = r.ciclo.at(std::string(kSiteOperando));
        const demo::CicloSite& esperado = base.ciclo.at(std::string(kSiteOperando));
        for (const std::string_view flag : {kCaixa, kVenda}) {
            const std::string f(flag);
            ASSERT_TRUE(esperado.aceitas.contains(f)) << f;
            EXPECT_EQ(operando.aceitas.contains(f) ? operando.aceitas.at(f) : 0,
                      esperado.aceitas.at(f))
                << f;
        }
    }

    static void imprimir(const std::vector<Linha>& tabela) {
        std::ostringstream out;
        out << "| step (request) | table.column | constraint | what the step now does |\n"
            << "|---|---|---|---|\n";
        for (const Linha& l : tabela) {
            out << "| " << l.rota << " | " << l.coluna << " | " << l.restricao << " | " << l.agora
                << " |\n";
        }
        std::cout << out.str();
    }
};

// One case of the sweep: a route file served altered, and the table whose rule it tries.
struct Caso {
    std::string tabela;
    std::string alvo;       // table.column, or table(columns) for a constraint
    std::string restricao;  // "NOT NULL, no default" or the constraint's name
    std::string coluna;     // the NOT NULL column, or the foreign key's (empty for a constraint)
    Rota trocada;
    // A foreign key's case: the column names a row the referenced table lacks; and whether
    // the column refuses null (the row may then be left out, and the log says so).
    bool ausente = false;
    bool naoNula = false;
};

// The sweep runs as this many tests, each one cycle per case of its share (case i goes to
// shard i % kFragmentos) after a first cycle of its own; CTest runs them side by side, each on
// a cluster of its own.
constexpr int kFragmentos = 10;

// Cases the sweep derives but leaves out, each with the reason; kept empty when every case is
// mended. An entry is "table.column" or the constraint's name, with the route file.
const std::set<std::string>& excluidos() {
    static const std::set<std::string> nomes{};
    return nomes;
}

// NOT NULL columns that no member of a reply fills: the step writes them itself, so no reply can
// leave them empty. Each with what fills it; any other such column fails the sweep.
const std::map<std::string, std::string>& preenchidasPeloPasso() {
    static const std::map<std::string, std::string> colunas{
        // The role's groups are fetched by the employee's role code, which must be a number
        // above zero, and stored under that code.
        {"funcionario_cargo_grupo.fcg_cd_funcionario_cargo", "the employee's role code"},
    };
    return colunas;
}

// Cases whose altered record names a row the site lacks: the step leaves those rows out and
// logs them, so the table holds fewer rows than in the first cycle.
// Kept empty while none does. (The mirror-screen rows' terminal code is the terminal's own code
// member: a stored terminal sent without one keeps the site's code, and its mirror-screen rows
// are written under it as before.)
const std::set<std::string>& deixadasDeFora() {
    static const std::set<std::string> nomes{};
    return nomes;
}

// Foreign keys of a downloaded table that no route fills, each with the reason; any other such
// key fails the sweep with its name.
const std::map<std::string, std::string>& chavesSemRota() {
    static const std::map<std::string, std::string> chaves{
        // The product download writes the picture row under the product it has just written;
        // no member carries it.
        {"produto_imagem_produtos_fk", "the product's own identifier"},
    };
    return chaves;
}

// A value that `alvo.alvoColuna` holds in no row, in the form of `original` (a number stays a
// number), and short enough for the narrower of the two columns. Nothing for a type that is
// neither a number nor a text.
std::optional<json::Value> valorAusente(db::Connection& conn, const std::string& tabela,
                                        const std::string& coluna, const std::string& alvo,
                                        const std::string& alvoColuna,
                                        const json::Value& original) {
    const std::string t = conn.escapeIdentifier(alvo);
    const std::string c = conn.escapeIdentifier(alvoColuna);
    auto tipo = [&](const std::string& tab, const std::string& col) {
        return conn.exec(
            "select t.typcategory::text, a.atttypmod::text"
            " from pg_catalog.pg_attribute a"
            " join pg_catalog.pg_type t on t.oid = a.atttypid"
            " where a.attrelid = to_regclass($1) and a.attname = $2",
            {tab, col});
    };
    const db::Result alvoTipo = tipo(alvo, alvoColuna);
    if (alvoTipo.rows() == 0) return std::nullopt;
    auto comoOriginal = [&](const std::string& texto) {
        return original.isNumber() ? json::Value::numberLiteral(texto) : json::Value::string(texto);
    };
    if (alvoTipo.getText(0, 0) == "N") {
        return comoOriginal(
            conn.exec("select (coalesce(max(" + c + "), 0) + 1000)::int8::text from " + t)
                .getText(0, 0));
    }
    if (alvoTipo.getText(0, 0) != "S") return std::nullopt;
    int largura = 4;
    const db::Result proprioTipo = tipo(tabela, coluna);
    for (const db::Result* r : {&alvoTipo, &proprioTipo}) {
        const int modificador = r->rows() == 0 ? -1 : std::stoi(r->getText(0, 1));
        if (modificador > 4) largura = std::min(largura, modificador - 4);
    }
    for (const char letra : std::string_view(original.isNumber() ? "98765" : "ZY98")) {
        const std::string candidato(static_cast<std::size_t>(largura), letra);
        if (!conn.exec("select exists (select 1 from " + t + " where " + c + "::text = $1)",
                       {candidato})
                 .getBool(0, 0)) {
            return comoOriginal(candidato);
        }
    }
    return std::nullopt;
}

class DemoSweepShard : public DemoSweep, public ::testing::WithParamInterface<int> {
  protected:
    // Every case the first cycle and the catalogue give, in a fixed order: per downloaded
    // table, its NOT NULL text columns without a default (each route carrying the column's
    // member serves it empty, in the child list's element when the table's rows are one's),
    // then its unique constraints and indexes over plain columns (each route with a child list
    // carrying all their members serves its first element twice), then its foreign keys (the
    // route whose record fills the key's column serves a value that names no row of the
    // referenced table). `semRota` receives the columns and the keys no route fills.
    static std::vector<Caso> casos(const Rodada& base, db::Connection& catalogo,
                                   std::vector<std::string>& semRota) {
        const NomesPorColuna nomes = nomesDasColunas();
        const std::vector<Rota> rotas = rotasDoConjunto();
        std::vector<Caso> todos;
        for (const std::string& tabela : tabelasBaixadas(base)) {
            const std::string regclass = service::literalSql(tabela);
            const std::vector<std::string> todasAsColunas =
                coluna0(catalogo.exec("select a.attname from pg_catalog.pg_attribute a"
                                      " where a.attrelid = to_regclass(" +
                                      regclass +
                                      ") and a.attnum > 0"
                                      " and not a.attisdropped order by a.attnum"));
            // The members of the table's columns other than `coluna`.
            const auto outrasQue = [&](const std::string& coluna) {
                std::vector<std::set<std::string>> outras;
                for (const std::string& c : todasAsColunas) {
                    if (c != coluna) outras.push_back(nomesDe(nomes, tabela, c));
                }
                return outras;
            };
            for (const std::string& coluna : coluna0(
                     catalogo.exec("select a.attname from pg_catalog.pg_attribute a"
                                   " where a.attrelid = to_regclass(" +
                                   regclass +
                                   ") and a.attnum > 0"
                                   " and not a.attisdropped and a.attnotnull and not a.atthasdef"
                                   " and a.atttypid in ('text'::regtype, 'varchar'::regtype,"
                                   " 'bpchar'::regtype) order by a.attnum"))) {
                const std::set<std::string> membros = nomesDe(nomes, tabela, coluna);
                // The name the records read it by: the mapped property, else the column.
                const auto mapeada = nomes.find(tabela + "." + coluna);
                const std::string membro = mapeada == nomes.end() || mapeada->second.empty()
                                               ? coluna
                                               : *mapeada->second.begin();
                const std::vector<std::set<std::string>> outras = outrasQue(coluna);
                bool coberta = false;
                for (const Rota& rota : rotas) {
                    if (!temMembro(rota.conteudo, membros)) continue;
                    Rota trocada = rota;
                    if (!esvaziarNaLinha(trocada.conteudo, membros, membro, outras)) continue;
                    coberta = true;
                    todos.push_back({tabela, tabela + "." + coluna, "NOT NULL, no default", coluna,
                                     std::move(trocada)});
                }
                if (!coberta && !preenchidasPeloPasso().contains(tabela + "." + coluna)) {
                    semRota.push_back(tabela + "." + coluna);
                }
            }
            const db::Result indices = catalogo.exec(
                "select c.relname, string_agg(a.attname, ',' order by k.n)"
                " from pg_catalog.pg_index i join pg_catalog.pg_class c on c.oid = i.indexrelid"
                " cross join lateral unnest(i.indkey) with ordinality k(attnum, n)"
                " join pg_catalog.pg_attribute a on a.attrelid = i.indrelid"
                " and a.attnum = k.attnum"
                " where i.indrelid = to_regclass(" +
                regclass +
                ") and i.indisunique"
                " and i.indpred is null and i.indexprs is null group by c.relname order by 1");
            for (int i = 0; i < indices.rows(); ++i) {
                const std::string lista = indices.getText(i, 1);
                std::vector<std::set<std::string>> colunas;
                for (std::size_t p = 0; p <= lista.size();) {
                    const std::size_t q = std::min(lista.find(',', p), lista.size());
                    colunas.push_back(nomesDe(nomes, tabela, lista.substr(p, q - p)));
                    p = q + 1;
                }
                for (const Rota& rota : rotas) {
                    Rota trocada = rota;
                    if (repetir(trocada.conteudo, colunas, Onde::Envelope) == 0) continue;
                    todos.push_back({tabela, tabela + "(" + lista + ")", indices.getText(i, 0), "",
                                     std::move(trocada)});
                }
            }
            const db::Result chaves = catalogo.exec(
                "select c.conname::text, a.attname::text, r.relname::text, b.attname::text,"
                " a.attnotnull"
                " from pg_catalog.pg_constraint c"
                " join pg_catalog.pg_class r on r.oid = c.confrelid"
                " cross join lateral unnest(c.conkey, c.confkey) with ordinality k(de, para, n)"
                " join pg_catalog.pg_attribute a on a.attrelid = c.conrelid and a.attnum = k.de"
                " join pg_catalog.pg_attribute b on b.attrelid = c.confrelid and b.attnum = k.para"
                " where c.conrelid = to_regclass(" +
                regclass +
                ") and c.contype = 'f'"
                " order by c.conname, k.n");
            std::set<std::string> vistas;
            for (int i = 0; i < chaves.rows(); ++i) {
                // A key over several columns names no row once one of them names none: its
                // first column the routes fill.
                const std::string nome = chaves.getText(i, 0);
                const std::string coluna = chaves.getText(i, 1);
                const bool ultima = i + 1 == chaves.rows() || chaves.getText(i + 1, 0) != nome;
                if (vistas.contains(nome)) continue;
                const std::vector<std::set<std::string>> outras = outrasQue(coluna);
                const std::set<std::string> membros = nomesDe(nomes, tabela, coluna);
                for (const Rota& rota : rotas) {
                    Rota trocada = rota;
                    Apontado apontado;
                    procurarApontado(trocada.conteudo, membros, outras, apontado);
                    if (apontado.valor == nullptr) continue;
                    std::optional<json::Value> novo =
                        valorAusente(catalogo, tabela, coluna, chaves.getText(i, 2),
                                     chaves.getText(i, 3), *apontado.valor);
                    if (!novo) continue;
                    *apontado.valor = std::move(*novo);
                    vistas.insert(nome);
                    todos.push_back({tabela,
                                     tabela + "." + coluna + " -> " + chaves.getText(i, 2) + "." +
                                         chaves.getText(i, 3),
                                     nome, coluna, std::move(trocada), true, chaves.getBool(i, 4)});
                }
                if (ultima && !vistas.contains(nome) && !chavesSemRota().contains(nome)) {
                    semRota.push_back(nome + " (" + tabela + "." + coluna + ")");
                }
            }
        }
        return todos;
    }
};

TEST_P(DemoSweepShard, EveryNotNullTextUniqueConstraintAndForeignKeyOfTheDownloadedTables) {
    const int fragmento = GetParam();
    Rodada base = rodar({});
    ASSERT_FALSE(base.terminou);
    ASSERT_EQ(sync::test::ocorrencias(base.log, kReinicia), 0u);
    std::vector<std::string> semRota;
    const std::vector<Caso> todos =
        casos(base, base.conexoes.at(std::string(kSiteOperando)), semRota);
    ASSERT_FALSE(todos.empty());
    // A downloaded column that refuses null and no route fills is a case the sweep cannot
    // try: it must be seen, not skipped.
    EXPECT_TRUE(semRota.empty())
        << "downloaded columns that refuse null and foreign keys that no route of the data set"
           " fills: "
        << ::testing::PrintToString(semRota);

    std::vector<Linha> relatorio;
    if (fragmento == 0) {
        for (const auto& [coluna, quem] : preenchidasPeloPasso()) {
            relatorio.push_back(
                {"-", coluna, "NOT NULL, no default", "filled by the step: " + quem});
        }
        for (const auto& [chave, quem] : chavesSemRota()) {
            relatorio.push_back({"-", "-", chave, "filled by the step: " + quem});
        }
    }
    for (std::size_t i = 0; i < todos.size(); ++i) {
        if (static_cast<int>(i % kFragmentos) != fragmento) continue;
        const Caso& caso = todos[i];
        const std::string rota = nomeDaRota(caso.trocada.relativo);
        const std::string nome = (caso.coluna.empty() ? caso.restricao : caso.alvo) + " " + rota;
        if (excluidos().contains(nome)) {
            relatorio.push_back({rota, caso.alvo, caso.restricao, "left out (see the list)"});
            continue;
        }
        SCOPED_TRACE(nome);
        Rodada r = rodar({caso.trocada});
        // A reference that refuses null leaves its row out where the step takes it from the
        // member; a nullable one keeps the row.
        const bool deixadas =
            deixadasDeFora().contains(nome) ||
            (caso.ausente && caso.naoNula && linhas(r, caso.tabela) != linhas(base, caso.tabela));
        confereRodada(r, base, caso.tabela, deixadas);
        std::string agora = "an element listed twice is written once";
        if (caso.ausente) {
            const bool notada = ausenteNoLog(r.log, caso.tabela + "." + caso.coluna + " = ");
            const auto nulas = [&](Rodada& rodada) {
                std::map<std::string, std::string> n;
                for (auto& [site, conn] : rodada.conexoes) {
                    n[site] = contar(conn, "select count(*) from " + caso.tabela + " where " +
                                               caso.coluna + " is null");
                }
                return n;
            };
            if (deixadas) {
                // Only the one row that names no row is left out, on each site.
                EXPECT_TRUE(notada) << caso.alvo;
                const auto agoraLinhas = linhas(r, caso.tabela);
                for (const auto& [site, antes] : linhas(base, caso.tabela)) {
                    const int falta = std::stoi(antes) - std::stoi(agoraLinhas.at(site));
                    EXPECT_TRUE(falta == 0 || falta == 1) << site << ": " << falta;
                }
            } else if (notada) {
                // Kept, with the reference written as null: no site holds fewer nulls than in
                // the first cycle, and some site holds one.
                EXPECT_FALSE(caso.naoNula);
                const auto antes = nulas(base);
                bool alguma = false;
                for (const auto& [site, n] : nulas(r)) {
                    EXPECT_GE(std::stoi(n), std::stoi(antes.at(site))) << site;
                    alguma = alguma || n != "0";
                }
                EXPECT_TRUE(alguma);
            }
            agora = deixadas ? "that row is left out and logged"
                    : notada ? "the reference is written as null and logged"
                             : "record stored; the step does not take the column from the member";
        } else if (deixadas) {
            agora = "the rows are left out and logged (they name no row of the site)";
        } else if (!caso.coluna.empty()) {
            std::string guardado;
            for (auto& [site, conn] : r.conexoes) {
                const std::string n = contar(conn, "select count(*) from " + caso.tabela +
                                                       " where trim(" + caso.coluna + ") = ''");
                if (n != "0") guardado = site + ": " + n + " row(s) with the empty text";
            }
            agora = guardado.empty() ? "record stored; the step fills the column, not the member"
                                     : "writes the empty text (" + guardado + ")";
        }
        relatorio.push_back({rota, caso.alvo, caso.restricao, agora});
        descartar(r);
    }
    imprimir(relatorio);
    descartar(base);
}

INSTANTIATE_TEST_SUITE_P(Shards, DemoSweepShard, ::testing::Range(0, kFragmentos));

// Customer 10's vehicle 601 turned into a wildcard card without a plate, its driver link 901
// without one either: the vehicle is stored under the one-blank plate, and so is the link.
TEST_F(DemoSweep, AWildcardCardsDriverLinkTakesThePlateTheVehicleIsStoredWith) {
    const fs::path relativo = "POST/CLIENTE/CONSULTAR_PDV.json";
    Rota cliente{relativo, json::parse(sync::test::lerArquivo(pastaStandin() / relativo))};
    json::Value& corpo = cliente.conteudo.members().at(1).value.members().at(0).value;
    ASSERT_EQ(cliente.conteudo.members().at(1).name, "replies");
    ASSERT_EQ(cliente.conteudo.members().at(1).value.members().at(0).name, "10");
    auto primeiro = [&](std::string_view lista) -> json::Value& {
        for (json::Member& m : corpo.members()) {
            if (m.name == lista) return m.value.members().at(1).value.items().at(0);
        }
        throw std::runtime_error("no list " + std::string(lista));
    };
    json::Value& veiculo = primeiro("VEICULO");
    veiculo.set("clv_ds_placa", json::Value::string(""));
    veiculo.set("clv_bl_cartao_coringa", json::Value::boolean(true));
    primeiro("VEICULO_MOTORISTA").set("clv_ds_placa", json::Value::string(""));

    Rodada r = rodar({cliente});
    EXPECT_FALSE(r.terminou);
    EXPECT_EQ(sync::test::ocorrencias(r.log, kReinicia), 0u);
    for (auto& [nome, conn] : r.conexoes) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(contar(conn,
                         "select '[' || a.agregado || ']:' || a.clv_fl_cartao_coringa || ':' ||"
                         " '[' || l.cvm_ds_placa || ']:' || l.cvm_cd_cliente_motorista"
                         " from cliente_veiculo_motorista l join agregado a"
                         " on a.clv_cd_cliente_veiculo = l.cvm_cd_cliente_veiculo"
                         " where l.cvm_cd_cliente_veiculo_motorist = 901"),
                  "[ ]:S:[ ]:701");
    }
    descartar(r);
}

// A change the site made and has not sent lives in the columns its upload selects it by and sets
// once the cloud accepted it. Read from what one cycle over both demo sites ran (every record
// coming down again on the running site), each such column a download writes must be kept by a
// known rule; one nobody listed fails with its name.
struct RegraPendente {
    const char* pendente;  // table.column
    const char* download;  // the step that writes the table
    // Whether the download's own statements name the pending column in a condition (the rule
    // is in its SQL: it reads the pending state, or its write leaves pending rows alone).
    bool naSql;
    const char* regra;  // the rule now, with the test that keeps it
};

const RegraPendente kRegrasPendentes[] = {
    {"funcionarios.fun_ds_integracaoweb", "funcionario_consultar_item", true,
     "password and expiry kept while 'N', the row locked for the record"
     " (ConfirmaEnviadoCiclo/Password)"},
    {"bombas.bic_fl_multiplicador_atualizado", "bico_consultar_item", true,
     "multiplier kept while 'S' (NozzleMultiplier, ConfirmaEnviadoCiclo/NozzleChange)"},
    {"bombas.bic_fl_integracaoweb", "bico_consultar_item", false,
     "marks only a nozzle it has just inserted; an update keeps the stored flag and"
     " concentrator"},
    {"pdv.pdv_bl_alterado", "pdv_consultar_item", true,
     "device and flag kept while true (PendentesCiclo/DispositivoSatDoTerminal)"},
    {"configpista.integracaoweb", "pdv_consultar_item", true,
     "a pending key is not written (PendentesCiclo/ChaveDeConfiguracao)"},
    {"cliente_motorista.clm_ds_integracaoweb", "cliente_consultar_item", true,
     "a pending driver is neither deleted nor written (PendentesCiclo/MotoristaDoCliente)"},
    {"creditoscliente.integracaoweb", "ConciliaVales", true,
     "a pending voucher is left alone (PendentesCiclo/ValeDoSite)"},
    {"concentrador.con_cd_concentrador", "AtualizaConcentrador", false,
     "fills an empty table only and marks the rows it inserted, in the same transaction"
     " (ForecourtDownloadTest)"},
    {"concentrador.con_cd_idt", "AtualizaConcentrador", false,
     "fills an empty table only and marks the rows it inserted, in the same transaction"
     " (ForecourtDownloadTest)"},
    {"concentrador.con_fl_integracaoweb", "AtualizaConcentrador", false,
     "fills an empty table only and marks the rows it inserted, in the same transaction"
     " (ForecourtDownloadTest)"},
    {"medidor_tanque.med_cd_idt", "AtualizaMedidorTanque", false,
     "fills an empty table only and marks the rows it inserted, in the same transaction"
     " (ForecourtDownloadTest)"},
    {"medidor_tanque.med_fl_integracaoweb", "AtualizaMedidorTanque", false,
     "fills an empty table only and marks the rows it inserted, in the same transaction"
     " (ForecourtDownloadTest)"},
    {"documentos_assinados.doa_bl_integrado", "IncluiVenda", false,
     "marks the signed document a sale's packet carried, as it carried it, with its sale; the"
     " pre-paid upload marks its own"},
    {"administradora.bandeira_tef_configurada", "administradora_consultar_item", true,
     "a brand configured here and not yet sent keeps its value and its flag, and its row is not"
     " deleted (OperacaoAdministradora/UpdateReplacesBothListsAndKeepsAWaitingBrand,"
     " DeleteWaitsForAWaitingBrand)"},
    {"preco_programado.idt", "InlcuirAlteraPreco", false,
     "writes only rows under the cloud identifier it lists; a pending price change has none"},
    {"preco_programado.vintoraweb", "InlcuirAlteraPreco", true,
     "a change carried out here waiting for its confirmation is not written over: the step"
     " confirms before it downloads, and the download leaves the site's row by its rule"
     " (AlteraPrecoTest.ACarriedOutChangeWaitingForItsConfirmationIsNotWrittenOver)"},
};

TEST_F(DemoSweep, EveryPendingColumnADownloadWritesIsKeptByAKnownRule) {
    const fs::path arquivo = cluster().baseDir() / "server.log";
    std::optional<sync::test::PassosMarcados> passos;
    std::uintmax_t desde = 0;
    Rodada r = rodar(
        {},
        [&](Aplicacao& a, Rodada& rodada) {
            for (const auto& [_, p] : rodada.params)
                sync::test::registrarInstrucoes(conn_, p.dbname);
            passos.emplace(a, standin);
            desde = fs::file_size(arquivo);
        },
        3);
    EXPECT_FALSE(r.terminou);
    const auto pedidos = passos->pacotes();
    passos.reset();
    const std::vector<sync::test::Instrucao> instrucoes = sync::test::lerRegistro(arquivo, desde);
    ASSERT_FALSE(instrucoes.empty()) << "no statement of the cycle in " << arquivo;

    // Every registered step counted, the walk's record downloads and the steps whose upload and
    // download run together alike: a statement is a mark or a write by what the stand-in
    // accepted of its step (`derivar`).
    const Derivacao d = derivar(instrucoes, pedidos);
    std::map<std::string, std::vector<const std::string*>> textos;  // by step
    for (const sync::test::Instrucao& i : instrucoes) textos[i.passo].push_back(&i.texto);
    auto naSql = [&](const std::string& passo, const std::string& tabela,
                     const std::string& coluna) {
        for (const std::string* t : textos[passo]) {
            if (sync::test::condicaoSobre(*t, tabela, coluna)) return true;
        }
        return false;
    };

    // table, column, upload: a column an upload step's marks set that its own reading selects by.
    const auto& pendentes = d.pendentes;

    struct Sobreposicao {
        std::string upload;
        bool escreveAColuna = false;
        bool naSql = false;
        // Every column the writer sets in the table is its own pending state: another upload
        // of the same rows marking what it sent, which writes nothing of this change.
        bool soAPropria = true;
    };
    auto propria = [&](const std::string& passo, const std::string& tabela,
                       const std::string& coluna) {
        return pendentes.contains({tabela, coluna, passo});
    };
    std::map<std::pair<std::string, std::string>, Sobreposicao> sobreposicoes;
    for (const auto& [tabela, coluna, upload] : pendentes) {
        for (std::size_t k = 0; k < instrucoes.size(); ++k) {
            const std::string& passo = instrucoes[k].passo;
            const auto e = sync::test::escritaDe(instrucoes[k].texto);
            // Only a download's write overlaps (the upload's own download writes included);
            // between steps only the connect's schema update writes.
            if (d.papeis[k] != Papel::Baixa || e->tabela != tabela || e->tipo == 'I') {
                continue;
            }
            Sobreposicao& s = sobreposicoes[{tabela + "." + coluna, passo}];
            s.upload = upload;
            s.escreveAColuna =
                s.escreveAColuna || e->tipo == 'D' ||
                std::find(e->colunas.begin(), e->colunas.end(), coluna) != e->colunas.end();
            s.naSql = naSql(passo, tabela, coluna);
            for (const std::string& c : e->colunas) {
                s.soAPropria = s.soAPropria && e->tipo == 'U' && propria(passo, tabela, c);
            }
        }
    }

    std::ostringstream tabela;
    tabela << "| Pending column | Upload | Written by | Writes the column | Rule in its SQL |"
              " Rule now |\n|---|---|---|---|---|---|\n";
    std::set<std::string> comSobreposicao;
    for (const auto& [chave, s] : sobreposicoes) {
        const auto& [pendente, passo] = chave;
        comSobreposicao.insert(pendente);
        const RegraPendente* regra = nullptr;
        for (const RegraPendente& k : kRegrasPendentes) {
            if (pendente == k.pendente && passo == k.download) regra = &k;
        }
        tabela << "| " << pendente << " | " << s.upload << " | " << passo << " | "
               << (s.escreveAColuna ? "yes" : "no") << " | " << (s.naSql ? "yes" : "no") << " | "
               << (regra              ? regra->regra
                   : !s.soAPropria    ? "**NO RULE**"
                   : s.escreveAColuna ? "another upload sharing the flag, marking the rows it sent"
                                      : "another upload, marking only its own pending state")
               << " |\n";
        EXPECT_TRUE(regra != nullptr || s.soAPropria)
            << "an overlap nobody listed: " << pendente << " (upload " << s.upload
            << ") written by " << passo;
        if (regra && regra->naSql) {
            EXPECT_TRUE(s.naSql) << pendente << ": the rule of " << passo
                                 << " is not in the statements it ran";
        }
    }
    for (const auto& [t, c, upload] : pendentes) {
        if (!comSobreposicao.contains(t + "." + c)) {
            tabela << "| " << t << "." << c << " | " << upload << " | none | | | no conflict |\n";
        }
    }
    for (const RegraPendente& k : kRegrasPendentes) {
        bool visto = false;
        for (const auto& [chave, _] : sobreposicoes) {
            visto = visto || (chave.first == k.pendente && chave.second == k.download);
        }
        if (!visto) {
            tabela << "| " << k.pendente << " | | " << k.download << " | not in this run | | "
                   << k.regra << " |\n";
        }
    }
    std::cout << tabela.str();
    // The demo's own pending changes are found: the derivation reads what it should.
    for (const char* esperado : {"funcionarios.fun_ds_integracaoweb",
                                 "bombas.bic_fl_multiplicador_atualizado", "pdv.pdv_bl_alterado"}) {
        bool achado = false;
        for (const auto& [t, c, _] : pendentes) achado = achado || t + "." + c == esperado;
        EXPECT_TRUE(achado) << esperado << " not derived from the cycle";
    }
    descartar(r);

    // The rule at work: each upload whose pending state a download writes refused (the routes
    // only it calls), the downloads of the same cycle leave every stored row's pending state
    // as the site had it.
    std::set<std::string> recusadas;
    // table, column -> the value the upload's mark sets it to, as its statement wrote it, and
    // the columns it sent (those its mark holds to the sent values), the column itself first
    struct Vigiado {
        std::string marcado;
        std::vector<std::string> enviadas;
    };
    std::map<std::pair<std::string, std::string>, Vigiado> vigiados;
    for (const auto& [chave, s] : sobreposicoes) {
        if (s.soAPropria) continue;
        const std::string tabela = chave.first.substr(0, chave.first.find('.'));
        const std::string coluna = chave.first.substr(tabela.size() + 1);
        const std::regex marca("\\b" + coluna + "\\s*=\\s*('[^']*'|true|false)");
        static const std::regex enviada("(\\w+) is not distinct from");
        for (const sync::test::Instrucao& i : instrucoes) {
            std::smatch m;
            const auto e = sync::test::escritaDe(i.texto);
            if (i.passo != s.upload || !e || e->tabela != tabela ||
                !std::regex_search(i.texto, m, marca)) {
                continue;
            }
            Vigiado& v = vigiados[{tabela, coluna}];
            v.marcado = m[1].str();
            if (v.enviadas.empty()) v.enviadas.push_back(coluna);
            for (std::sregex_iterator it(e->condicao.begin(), e->condicao.end(), enviada), fim;
                 it != fim; ++it) {
                // A mark holds every column its packet carried; of those, the download keeps by
                // its rule the ones its statements name (the rest are the cloud's to write).
                if (!naSql(chave.second, tabela, (*it)[1].str())) continue;
                if (std::find(v.enviadas.begin(), v.enviadas.end(), (*it)[1].str()) ==
                    v.enviadas.end()) {
                    v.enviadas.push_back((*it)[1].str());
                }
            }
        }
        std::map<std::string, std::set<std::string>> quem;  // path -> steps that called it
        for (const auto& [passo, pedido] : pedidos) quem[pedido.path].insert(passo);
        for (const auto& [caminho, passosDoCaminho] : quem) {
            if (passosDoCaminho == std::set<std::string>{s.upload}) recusadas.insert(caminho);
        }
    }
    ASSERT_FALSE(recusadas.empty()) << "no upload of a pending column a download writes called";
    ASSERT_FALSE(vigiados.empty());
    // The sent columns of every row still pending (the column not at the value the mark
    // sets), by its primary key or first unique index, else by the cloud identifier the
    // downloads find rows by.
    auto estado = [](db::Connection& conn, const std::string& tabela, const Vigiado& v) {
        std::string chave = contar(
            conn,
            "select (select string_agg(format('%I', a.attname), ', ' order by a.attnum)"
            " from pg_attribute a where a.attrelid = i.indrelid and a.attnum = any(i.indkey))"
            " from pg_index i where i.indisunique and i.indrelid = " +
                service::literalSql(tabela) +
                "::regclass order by i.indisprimary desc, i.indexrelid limit 1");
        if (chave == "<null>") chave = "idt";
        std::map<std::string, std::string> linhas;
        const std::string t = conn.escapeIdentifier(tabela);
        std::string colunas;
        for (const std::string& c : v.enviadas) {
            colunas += (colunas.empty() ? "" : ", ") + conn.escapeIdentifier(c);
        }
        const db::Result q = conn.exec(
            "select (" + chave + ")::text, row(" + colunas + ")::text from " + t + " x where " +
            conn.escapeIdentifier(v.enviadas.front()) + " is distinct from " + v.marcado);
        for (int i = 0; i < q.rows(); ++i) linhas[q.getText(i, 0)] = q.getText(i, 1);
        return linhas;
    };
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> antes;
    Rodada recusado = rodar({}, [&](Aplicacao&, Rodada& rodada) {
        for (const std::string& caminho : recusadas) {
            standin.route("POST", caminho, standin::Reply::json(R"({"RET":1,"MSG":"Recusado"})"));
        }
        for (const auto& [v, vigiado] : vigiados) {
            antes[v] = estado(rodada.conexoes.at(std::string(kSiteOperando)), v.first, vigiado);
        }
    });
    for (const auto& [v, vigiado] : vigiados) {
        SCOPED_TRACE(v.first + "." + v.second);
        const auto depois =
            estado(recusado.conexoes.at(std::string(kSiteOperando)), v.first, vigiado);
        for (const auto& [chave, valor] : antes[v]) {
            const auto it = depois.find(chave);
            EXPECT_TRUE(it != depois.end() && it->second == valor)
                << "row " << chave << " had " << valor << ", now "
                << (it == depois.end() ? "gone" : it->second);
        }
        std::string enviadas;
        for (const std::string& c : vigiado.enviadas)
            enviadas += (enviadas.empty() ? "" : ", ") + c;
        std::cout << "upload refused, " << v.first << "." << v.second << " not " << vigiado.marcado
                  << ": " << antes[v].size() << " pending rows keep (" << enviadas
                  << ") through the downloads\n";
    }
    descartar(recusado);
}

// Rows the running site records besides the data set's, so that every upload that names another
// row of the site has one to send: a cancelled item of a sale of this morning (logged), a cashback
// redemption of another, a pre-paid credit of the second, the voucher of the first; a sale sent
// yesterday whose NFC-e is still to go; a new sale whose NFC-e number was voided; a value
// exchange that took this morning's voucher.
constexpr const char* kLinhasQueNomeiam =
    "INSERT INTO operacoes (controle, operacao, funcionario, data_hora, valor, movimento, turno,"
    " usuario, documento, integracaoweb) VALUES (2, 'CANCELA_ITEM', '00001', '2026-04-06 08:45',"
    " 4.90, '2026-04-06', '1', '001', '00000102', 'N');"
    "INSERT INTO despesa_pista (dtmov, turno, pdv, matricula, valor, historico, cupom,"
    " integracaoweb, pedido) VALUES ('2026-04-06', '1', '001', '00001', 5, 'Resgate cashback',"
    " '000101', 'N', '00000101');"
    "INSERT INTO pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
    " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_pedido, pre_ds_integracaoweb)"
    " VALUES (8, '2026-04-06 08:50', 9.80, 10, '2026-04-06', '1', '001', '00000102', 'N');"
    "UPDATE creditoscliente SET pedido = '00000101', val_fl_tipo_documento_usado = 'T',"
    " val_ds_documento_usado = 'TV2' WHERE idcreditoscliente = 1;"
    "INSERT INTO pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv, vendedor,"
    " integracaoweb, ven_fl_pedido_finalizado, valortotal, hsmov, ven_ts_venda, ven_cd_venda)"
    " VALUES ('00000092', '65', 10, '92', '2026-04-05', '2', '001', '00001', 'S', 'S', 5.99,"
    " '16:00:00', '2026-04-05 16:00:00', 9092),"
    " ('00000105', '65', 10, '105', '2026-04-06', '1', '001', '00001', 'N', 'S', 5.99, '09:50:00',"
    " '2026-04-06 09:50:00', null);"
    "INSERT INTO itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem) VALUES"
    " (921, '00000092', '00101', 1, 5.99, 5.99), (1051, '00000105', '00101', 1, 5.99, 5.99);"
    "INSERT INTO formaspagrecebida (id, nomeforma, valor, pedido, codpra) VALUES"
    " (921, 'DINHEIRO', 5.99, '00000092', '001'), (1051, 'DINHEIRO', 5.99, '00000105', '001');"
    "INSERT INTO nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_fl_vintoraweb) VALUES"
    " ('00000092', 92, 'A', 'N'), ('00000105', 105, 'I', 'N');"
    "INSERT INTO troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
    " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
    " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale, trv_vl_s_servico,"
    " trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro, trv_fl_status, trv_ts_inclusao,"
    " trv_fl_integracaoweb) VALUES (2, 'TV2', 10, 1, 1, 25.50, 25.50, 0, 0, 0, 25.50, 0, 0, 0,"
    " 25.50, 'I', '2026-04-06 11:10:00', 'N')";

// Packet members found naming a row of the site that no run can hold back, each with the reason;
// any other fails by its route and member.
const std::map<std::string, std::string>& nomeadosSemCaso() {
    static const std::map<std::string, std::string> membros{};
    return membros;
}

// Every packet member that names another row of the running site by the cloud identifier that
// row's own upload brings back is found from the program itself: a first cycle shows which cells
// of the site's rows a cycle fills (the identifiers the uploads bring back), every value of those
// columns is renumbered to one nothing else carries (after each step, for the values a step
// brings back), and the packets of two cycles show which members carry one. Then, for each step
// that writes such a column, a run holds that step back for a cycle: the packets naming its rows
// wait (no member that names that column goes empty more often than when nothing is held back,
// and none goes naming them), and in the two cycles that follow every one of them goes, naming
// the identifier its row was given; no row is marked sent while it waits. A member that named a
// row given its identifier during the run must have been so exercised. A packet sent within
// the step that gives the identifier (a sale's NFC-e after its confirmation) is that step's own
// order and is not seen here.
TEST_F(DemoSweep, EveryUploadThatNamesAnotherRowOfTheSiteWaitsForItAndThenNamesIt) {
    const std::string operando(kSiteOperando);
    // One run on fresh copies: the site's packets per cycle, the writer of each followed cell
    // with its cycle, the site's photo after each cycle.
    struct Execucao {
        std::vector<std::vector<standin::ReceivedRequest>> ciclos;
        std::map<Celula, std::pair<int, std::string>> escritores;
        std::vector<demo::Foto> fotos;
        bool reteve = false;
    };
    Celulas antes;
    std::map<Celula, std::int64_t> numeros;
    const auto executar = [&](const std::string& retido, int ciclos,
                              const std::function<void(Rodada&)>& depois) {
        Execucao e;
        std::optional<Seguidor> seguidor;
        const auto colher = [&](Rodada& r) {
            e.ciclos.push_back(seguidor->pacotes());
            // A step that failed reports it and the cycle goes on: none may fail.
            for (const auto& p : e.ciclos.back()) {
                if (p.path.ends_with(service::kFuncaoErro)) {
                    ADD_FAILURE() << "an error was reported with " << retido << " held back, cycle "
                                  << e.ciclos.size() << ": " << p.body.substr(0, 2000);
                }
            }
            for (const auto& [c, passo] : seguidor->escritores()) {
                e.escritores.try_emplace(c, static_cast<int>(e.ciclos.size()), passo);
            }
            e.reteve = e.reteve || seguidor->reteve();
            e.fotos.push_back(demo::fotografar(r.conexoes.at(operando)));
        };
        Rodada r = rodar({}, [&](Aplicacao& a, Rodada& rr) {
            db::Connection& site = rr.conexoes.at(operando);
            site.exec(kLinhasQueNomeiam);
            if (antes.valores.empty()) antes = celulasInteiras(site);
            for (const auto& [c, numero] : numeros) renumerar(site, antes.chaves, c, numero);
            seguidor.emplace(a, standin, rr.params.at(operando).dbname, antes.chaves, numeros,
                             retido);
        });
        EXPECT_FALSE(r.terminou) << retido;
        colher(r);
        for (int ciclo = 2; ciclo <= ciclos; ++ciclo) {
            fim.reset();
            criar();
            seguidor.emplace(*app, standin, r.params.at(operando).dbname, antes.chaves, numeros,
                             "");
            try {
                cicloNestaThread();
            } catch (const service::ProcessEnded&) {
            }
            EXPECT_FALSE(fim.has_value()) << retido << ", cycle " << ciclo << "\n" << logText();
            app.reset();
            conn_.exec("ALTER ROLE postgres PASSWORD " +
                       service::literalSql(
                           conn_.encryptPassword(cluster().superuserPassword(), "postgres")));
            colher(r);
        }
        if (depois) depois(r);
        descartar(r);
        return e;
    };
    // The route of a request: "POST TALVERY_PDV/INCLUIR_OPERACOES".
    const auto rota = [](const standin::ReceivedRequest& p) { return p.method + " " + p.path; };

    // The cells a cycle fills, and the columns they belong to.
    std::set<Celula> novas;
    executar("", 1, [&](Rodada& r) {
        novas = preenchidas(antes, celulasInteiras(r.conexoes.at(operando)));
    });
    ASSERT_FALSE(novas.empty()) << "no upload brought an identifier back";
    std::set<std::string> colunas;
    for (const Celula& c : novas) colunas.insert(c.colunaInteira());
    std::set<Celula> seguidas = novas;
    for (const auto& [c, valor] : antes.valores) {
        if (!vazio(valor) && colunas.contains(c.colunaInteira())) seguidas.insert(c);
    }
    numeros = numerosDistintos(seguidas);
    std::map<std::string, Celula> porNumero;
    for (const auto& [c, n] : numeros) porNumero.emplace(std::to_string(n), c);

    // The members that carry a followed value, found in two cycles where nothing is held back.
    // A third cycle tells what the plain run keeps marked once it has settled.
    const Execucao base = executar("", 3, {});
    std::map<std::pair<std::string, std::string>, std::set<std::string>> nomeiam;
    // Those that named a row given its identifier during the run, not only rows that had gone
    // up before it.
    std::set<std::pair<std::string, std::string>> nomeiamNovas;
    for (std::size_t ciclo = 0; ciclo < 2; ++ciclo) {
        for (const auto& p : base.ciclos[ciclo]) {
            const auto corpo = corpoJson(p);
            if (!corpo) continue;
            std::vector<std::pair<std::string, std::string>> membros;
            membrosEscalares(*corpo, "", membros);
            for (const auto& [caminho, valor] : membros) {
                const auto c = porNumero.find(valor);
                if (c == porNumero.end()) continue;
                nomeiam[{rota(p), caminho}].insert(c->second.colunaInteira());
                if (novas.contains(c->second)) nomeiamNovas.insert({rota(p), caminho});
            }
        }
    }
    ASSERT_FALSE(nomeiam.empty()) << "no packet named a row of the site: the sweep read nothing";
    // The steps that write each followed column, from the cells they filled.
    std::map<std::string, std::set<std::string>> escritoresDaColuna;
    for (const auto& [c, quando] : base.escritores) {
        if (novas.contains(c)) escritoresDaColuna[c.colunaInteira()].insert(quando.second);
    }

    // What a run sent at a member: how many of its objects lacked a value, how many named one of
    // `numerosDoPasso`, over the cycles [de, ate).
    struct Contagem {
        std::size_t vazios = 0;
        std::size_t nomeando = 0;
    };
    const auto contar = [&](const Execucao& e, const std::pair<std::string, std::string>& membro,
                            const std::set<std::string>& numerosDoPasso, std::size_t de,
                            std::size_t ate) {
        Contagem n;
        for (std::size_t ciclo = de; ciclo < ate && ciclo < e.ciclos.size(); ++ciclo) {
            for (const auto& p : e.ciclos[ciclo]) {
                if (rota(p) != membro.first) continue;
                const auto corpo = corpoJson(p);
                if (!corpo) continue;
                std::vector<std::string> valores;
                valoresNoCaminho(*corpo, membro.second, valores);
                for (const std::string& v : valores) {
                    n.vazios += vazio(v) ? 1 : 0;
                    n.nomeando += numerosDoPasso.contains(v) ? 1 : 0;
                }
            }
        }
        return n;
    };
    // The sent flags that read "S" in a photo: "table.column[key]".
    const auto enviados = [](const demo::Foto& foto) {
        std::set<std::string> s;
        for (const auto& [tabela, t] : foto.tabelas) {
            for (const auto& [coluna, valores] : t.flags) {
                for (const auto& [chave, v] : valores) {
                    if (v == "S") s.insert(tabela + "." + coluna + "[" + chave + "]");
                }
            }
        }
        return s;
    };

    std::ostringstream tabela;
    tabela << "| Route | Member | Names | Written by | Named at once | Held back: went empty"
              " (at once) / named | Then named |\n|---|---|---|---|---|---|---|\n";
    std::set<std::pair<std::string, std::string>> exercidos;
    std::set<std::string> passos;
    for (const auto& [_, cols] : nomeiam) {
        for (const std::string& col : cols) {
            for (const std::string& p : escritoresDaColuna[col]) passos.insert(p);
        }
    }
    for (const std::string& passo : passos) {
        SCOPED_TRACE("held back: " + passo);
        std::set<std::string> numerosDoPasso;
        for (const auto& [c, quando] : base.escritores) {
            if (novas.contains(c) && quando.second == passo) {
                numerosDoPasso.insert(std::to_string(numeros.at(c)));
            }
        }
        const Execucao retida = executar(passo, 3, {});
        EXPECT_TRUE(retida.reteve) << "the step never ran on the site";
        for (const auto& [c, quando] : retida.escritores) {
            if (quando.first == 1 && numerosDoPasso.contains(std::to_string(numeros.at(c)))) {
                ADD_FAILURE() << c.nome() << " took its identifier while " << passo
                              << " was held back, from " << quando.second;
            }
        }
        for (const auto& [membro, cols] : nomeiam) {
            bool doPasso = false;
            for (const std::string& col : cols)
                doPasso = doPasso || escritoresDaColuna[col].contains(passo);
            if (!doPasso) continue;
            const Contagem naBase = contar(base, membro, numerosDoPasso, 0, 2);
            if (naBase.nomeando > 0) exercidos.insert(membro);
            const Contagem baseCiclo1 = contar(base, membro, numerosDoPasso, 0, 1);
            const Contagem retido = contar(retida, membro, numerosDoPasso, 0, 1);
            const Contagem depois = contar(retida, membro, numerosDoPasso, 1, 3);
            std::string nomes;
            for (const std::string& col : cols) nomes += (nomes.empty() ? "" : ", ") + col;
            tabela << "| " << membro.first << " | " << membro.second << " | " << nomes << " | "
                   << passo << " | " << naBase.nomeando << " | " << retido.vazios << " ("
                   << baseCiclo1.vazios << ") / " << retido.nomeando << " | " << depois.nomeando
                   << " |\n";
            EXPECT_LE(retido.vazios, baseCiclo1.vazios)
                << membro.first << " " << membro.second << " went without the row it names";
            EXPECT_EQ(retido.nomeando, 0u) << membro.first << " " << membro.second;
            if (naBase.nomeando > 0) {
                EXPECT_EQ(depois.nomeando, naBase.nomeando)
                    << membro.first << " " << membro.second << " did not go naming its row";
            }
        }
        // Nothing is marked while it waits, and everything the plain run marked by its second
        // cycle and kept is marked once the held-back rows went.
        const std::set<std::string> base1 = enviados(base.fotos.at(0));
        for (const std::string& f : enviados(retida.fotos.at(0))) {
            EXPECT_TRUE(base1.contains(f))
                << f << " marked sent while " << passo << " was held back";
        }
        const std::set<std::string> depois = enviados(retida.fotos.at(2));
        const std::set<std::string> base3 = enviados(base.fotos.at(2));
        for (const std::string& f : enviados(base.fotos.at(1))) {
            if (!base3.contains(f)) continue;
            EXPECT_TRUE(depois.contains(f)) << f << " not marked once " << passo << " ran";
        }
    }
    for (const auto& [membro, cols] : nomeiam) {
        const std::string nome = membro.first + " " + membro.second;
        if (!nomeiamNovas.contains(membro) || exercidos.contains(membro) ||
            nomeadosSemCaso().contains(nome)) {
            continue;
        }
        std::string nomes;
        for (const std::string& col : cols) nomes += (nomes.empty() ? "" : ", ") + col;
        ADD_FAILURE() << nome << " names " << nomes
                      << " but no run held one of its rows back: the member was not exercised";
    }
    std::cout << tabela.str();
}

// The running site's open till, not yet known to the cloud, holds sales, cash documents, vouchers,
// a loan, a card receipt, an exchange and more. With its registration refused for one cycle, no
// packet of any step names a till or terminal without its identifier; in the cycle that registers
// it, every step names the till as often as in a run where the registration was accepted at once.
TEST_F(DemoSweep, AnUnregisteredTillsRowsWaitForItsRegistrationAndThenAllGoUpUnderIt) {
    const fs::path relativo = "POST/TALVERY_PDV/CAIXA_INCLUIR.json";
    const std::string aceite = sync::test::lerArquivo(pastaStandin() / relativo);
    const std::string caixa = "601";  // the identifier the data set's registration gives
    std::optional<sync::test::PassosMarcados> passos;
    std::set<std::string> ciclo;  // every registered step
    auto ligar = [&](Aplicacao& a, Rodada&) {
        passos.emplace(a, standin);
        for (const auto& [nome, _] : sync::test::PassosMarcados::lista(a)) ciclo.insert(nome);
    };
    using Ids = sync::test::IdentificadoresPorPasso;
    auto vezes = [&](const Ids& v, const std::string& passo) {
        std::size_t n = 0;
        if (!v.contains(passo)) return n;
        for (const auto& [m, valor] : v.at(passo)) {
            n += sync::test::membroDeCaixa(m) && valor == caixa ? 1 : 0;
        }
        return n;
    };

    Rodada base = rodar({}, ligar);
    const Ids direto = sync::test::identificadoresPorPasso(*passos);
    passos.reset();
    descartar(base);

    Rodada r = rodar({{relativo, json::parse(R"({"RET":1,"MSG":"Recusado"})")}}, ligar);
    EXPECT_FALSE(r.terminou);
    const Ids recusado = sync::test::identificadoresPorPasso(*passos);
    passos.reset();
    // The next cycle over the same sites, the registration accepted.
    standin.route("POST", "TALVERY_PDV/CAIXA_INCLUIR", standin::Reply::json(aceite));
    criar();
    ligar(*app, r);
    try {
        cicloNestaThread();
    } catch (const service::ProcessEnded&) {
    }
    EXPECT_FALSE(fim.has_value()) << logText();
    const Ids aceito = sync::test::identificadoresPorPasso(*passos);
    passos.reset();
    app.reset();
    conn_.exec("ALTER ROLE postgres PASSWORD " + service::literalSql(conn_.encryptPassword(
                                                     cluster().superuserPassword(), "postgres")));

    std::set<std::string> vistos;
    for (const Ids* v : {&direto, &recusado, &aceito}) {
        for (const auto& [passo, _] : *v) vistos.insert(passo);
    }
    std::ostringstream tabela;
    tabela << "| Upload | Identifiers carried | While the till has none | Till " << caixa
           << " named: accepted at once / refused / next cycle |\n|---|---|---|---|\n";
    std::size_t nomeados = 0;
    for (const std::string& passo : vistos) {
        SCOPED_TRACE(passo);
        const sync::test::PassoComCaixa* k = sync::test::passoComCaixa(passo);
        std::set<std::string> membros;
        bool deCaixa = false;
        for (const Ids* v : {&direto, &recusado, &aceito}) {
            if (!v->contains(passo)) continue;
            for (const auto& [m, valor] : v->at(passo)) {
                membros.insert(m);
                deCaixa = deCaixa || sync::test::membroDeCaixa(m);
                if (!(k && k->registro)) {
                    EXPECT_FALSE(sync::test::identificadorVazio(valor))
                        << m << " sent as " << valor;
                }
            }
        }
        std::string carregados;
        for (const std::string& m : membros) carregados += (carregados.empty() ? "" : ", ") + m;
        tabela << "| " << passo << " | " << carregados << " | "
               << (k         ? k->comportamento
                   : deCaixa ? "**UNCLASSIFIED**"
                             : "terminal only: has it")
               << " | " << vezes(direto, passo) << " / " << vezes(recusado, passo) << " / "
               << vezes(aceito, passo) << " |\n";
        EXPECT_TRUE(ciclo.contains(passo)) << "a packet naming a till sent outside the steps";
        if (deCaixa) {
            EXPECT_TRUE(k != nullptr) << "an upload naming a till that the sweep cannot classify";
        }
        if (k && k->daLinha) continue;
        EXPECT_EQ(vezes(recusado, passo), 0u);
        EXPECT_EQ(vezes(aceito, passo), vezes(direto, passo))
            << "not every row of the till arrived";
        nomeados += vezes(direto, passo);
    }
    std::cout << tabela.str();
    EXPECT_GT(nomeados, 0u) << "no packet named the till: the sweep read nothing";
    descartar(r);
}

}  // namespace
}  // namespace talvery::app::test
