// The downloads swept through the running program, with cases derived, not listed: a first
// cycle of the demo's data set shows which tables the downloads write; the catalogue of the
// database the service built (every list entry run) gives each such table's NOT NULL text
// columns without a default and its unique constraints and indexes; the data set's route files
// give the cloud member that fills each column. For each column, the route that carries its
// member serves it empty; for each unique constraint, a child list that carries all its members
// serves its first element twice. Every case is one cycle of fresh copies of both sites: the
// cycle ends normally, the table holds as many rows as in the first cycle, and the running
// site's pending till and sale still go up in that cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_data_set.hpp"
#include "core/text.hpp"
#include "framework/persistence/registry.hpp"
#include "json/json.hpp"
#include "service/process_end.hpp"
#include "service/sql_text.hpp"
#include "standin/demo_data.hpp"
#include "standin/routines.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kReinicia = "Reinicia Processo";
// The running site's pending till closing and sale: their sent flags.
constexpr std::string_view kCaixa = "fechacaixa.integracaoweb";
constexpr std::string_view kVenda = "pedido.integracaoweb";

// One route file of the data set: its path below the data set's folder and its reply.
struct Rota {
    fs::path relativo;
    json::Value conteudo;
};

std::vector<Rota> rotasDoConjunto() {
    std::vector<Rota> rotas;
    for (const auto& e : fs::recursive_directory_iterator(pastaStandin())) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        rotas.push_back({fs::relative(e.path(), pastaStandin()),
                         json::parse(sync::test::lerArquivo(e.path()))});
    }
    std::sort(rotas.begin(), rotas.end(),
              [](const Rota& a, const Rota& b) { return a.relativo < b.relativo; });
    return rotas;
}

// "POST FORNECEDOR/CONSULTAR" for POST/FORNECEDOR/CONSULTAR.json.
std::string nomeDaRota(const fs::path& relativo) {
    fs::path sem = relativo;
    sem.replace_extension();
    std::string texto = sem.generic_string();
    const auto barra = texto.find('/');
    if (barra != std::string::npos) texto[barra] = ' ';
    return texto;
}

bool eUmDos(std::string_view nome, const std::set<std::string>& nomes) {
    return nomes.contains(text::lowerAscii(nome));
}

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
std::size_t repetir(json::Value& v, const std::vector<std::set<std::string>>& colunas,
                    Onde onde) {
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
                    n += repetir(m.value, colunas,
                                 text::equalsIgnoreCase(m.name, "OBJ") ? Onde::Conteudo
                                                                       : Onde::Registro);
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

// The names a column's value goes by in the cloud's replies: the column and every mapped
// property of a registered class on its table, lower case.
using NomesPorColuna = std::map<std::string, std::set<std::string>>;  // "tabela.coluna"

NomesPorColuna nomesDasColunas() {
    NomesPorColuna nomes;
    for (const persistence::EntityClass* cls : persistence::EntityRegistry::global().classes()) {
        const std::string tabela = text::lowerAscii(cls->tableName());
        for (const persistence::MappedColumn& c : cls->mappedColumns()) {
            nomes[tabela + "." + text::lowerAscii(c.column)].insert(
                text::lowerAscii(c.property->name()));
        }
    }
    return nomes;
}

std::set<std::string> nomesDe(const NomesPorColuna& nomes, const std::string& tabela,
                              const std::string& coluna) {
    std::set<std::string> s{coluna};
    if (const auto it = nomes.find(tabela + "." + coluna); it != nomes.end()) {
        s.insert(it->second.begin(), it->second.end());
    }
    return s;
}

std::vector<std::string> coluna0(const db::Result& r) {
    std::vector<std::string> v;
    for (int i = 0; i < r.rows(); ++i) v.push_back(r.getText(i, 0));
    return v;
}

// A row of the closing table: the request that writes the table, the column, the constraint,
// and what the step does now.
struct Linha {
    std::string rota;
    std::string coluna;
    std::string restricao;
    std::string agora;
};

class DemoSweep : public DemoDataSetTest {
  protected:
    // One cycle of fresh copies of every site against the data set, with the route files in
    // `trocas` replaced.
    struct Rodada {
        std::map<std::string, db::ConnectionParams> params;
        std::map<std::string, db::Connection> conexoes;
        std::map<std::string, demo::CicloSite> ciclo;
        std::string log;
        bool terminou = false;
    };

    Rodada rodar(const std::vector<Rota>& trocas) {
        const int n = ++rodadas_;
        Rodada r;
        std::string lista;
        std::map<std::string, demo::Foto> antes;
        for (const std::string& nome : sites()) {
            const std::string banco = dbname_ + "_v" + std::to_string(n) + "_" + nome;
            const db::ConnectionParams& p =
                r.params.emplace(nome, cluster().createDatabase(banco, "talvery_demo_" + nome))
                    .first->second;
            db::Connection& conn = r.conexoes.emplace(nome, db::Connection(p)).first->second;
            // The running site's digests no longer match: every walked record it holds comes
            // down again as a change, beside the new site's first download of each.
            if (nome == kSiteOperando) invalidarDigestos(conn);
            lista += "POSTGRES:" + p.host + ":" + p.port + ":" + p.dbname + "\n";
        }
        service::test::writeFile(
            service::Paths(raiz.path()).conf() / service::kConnectionListFileName, lista);

        const fs::path pasta = raiz.path() / "conjunto" / std::to_string(n);
        fs::create_directories(pasta);
        fs::copy(pastaStandin(), pasta, fs::copy_options::recursive);
        for (const Rota& t : trocas) {
            service::test::writeFile(pasta / t.relativo, json::write(t.conteudo));
        }
        standin.clearRoutes();
        standin::installCloudRoutines(standin);
        standin::serveDataSet(standin, pasta);
        standin.clearReceived();
        std::error_code ec;
        fs::remove_all(raiz.path() / "var/log", ec);

        for (const std::string& nome : sites()) {
            antes[nome] = demo::fotografar(r.conexoes.at(nome));
        }
        app.reset();
        fim.reset();
        criar();
        // The cycle body on this thread, as the scheduler's main thread runs it: a record that
        // ends the process hands the end back here instead of stopping the test program.
        try {
            cicloNestaThread();
        } catch (const service::ProcessEnded&) {
        }
        r.terminou = fim.has_value();
        r.log = logText();
        app.reset();
        for (const std::string& nome : sites()) {
            demo::compararFotos(antes[nome], demo::fotografar(r.conexoes.at(nome)),
                                r.ciclo[nome]);
        }
        // The connect gave the role postgres the derived password: the next copies need the
        // cluster's.
        conn_.exec("ALTER ROLE postgres PASSWORD " +
                   service::literalSql(
                       conn_.encryptPassword(cluster().superuserPassword(), "postgres")));
        return r;
    }

    void descartar(Rodada& r) {
        r.conexoes.clear();
        for (const auto& [_, p] : r.params) cluster().dropDatabase(p.dbname);
        r.params.clear();
    }

    static void invalidarDigestos(db::Connection& conn) {
        conn.exec(
            "do $$ declare c record; begin"
            " for c in select table_name, column_name from information_schema.columns"
            "  where table_schema = 'public' and column_name like '%\\_md5'"
            "  and data_type in ('character varying', 'text') loop"
            "  execute format('update %I set %I = %L', c.table_name, c.column_name, 'x');"
            " end loop; end $$");
    }

    static std::string contar(db::Connection& conn, const std::string& sql) {
        const db::Result r = conn.exec(sql);
        return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    }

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

    // What every case must show: the cycle ended normally, the table holds the rows of the
    // first cycle, and the running site's pending till and sale went up in it.
    // `deixadas`: the case's rows name a row the site lacks and are left out, the log says so.
    void confereRodada(Rodada& r, Rodada& base, const std::string& tabela, bool deixadas) {
        EXPECT_FALSE(r.terminou);
        EXPECT_EQ(sync::test::ocorrencias(r.log, kReinicia), 0u)
            << r.log.substr(r.log.rfind(kReinicia) == std::string::npos
                                ? 0
                                : r.log.rfind(kReinicia) > 3000 ? r.log.rfind(kReinicia) - 3000
                                                                : 0,
                            3200);
        if (deixadas) {
            bool logada = false;
            std::istringstream linhasDoLog(r.log);
            for (std::string l; std::getline(linhasDoLog, l);) {
                logada = logada || (l.find("Referência sem registro no site, deixada de fora:") !=
                                        std::string::npos &&
                                    l.find(" " + tabela + ".") != std::string::npos);
            }
            EXPECT_TRUE(logada) << tabela;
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
            out << "| " << l.rota << " | " << l.coluna << " | " << l.restricao << " | "
                << l.agora << " |\n";
        }
        std::cout << out.str();
    }

    int rodadas_ = 0;
};

// One case of the sweep: a route file served altered, and the table whose rule it tries.
struct Caso {
    std::string tabela;
    std::string alvo;       // table.column, or table(columns) for a constraint
    std::string restricao;  // "NOT NULL, no default" or the constraint's name
    std::string coluna;     // the NOT NULL column (empty for a constraint)
    Rota trocada;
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
const std::set<std::string>& deixadasDeFora() {
    // The first member of that name is the terminal's own code: a terminal without a code
    // holds no mirror-screen rows.
    static const std::set<std::string> nomes{
        "tela_espelho_descanso.pdv_ds_referencia POST PDV/CONSULTAR_ITEM",
        "tela_espelho_imagem.pdv_ds_referencia POST PDV/CONSULTAR_ITEM",
        "tela_espelho_produto.pdv_ds_referencia POST PDV/CONSULTAR_ITEM",
    };
    return nomes;
}

class DemoSweepShard : public DemoSweep, public ::testing::WithParamInterface<int> {
  protected:
    // Every case the first cycle and the catalogue give, in a fixed order: per downloaded
    // table, its NOT NULL text columns without a default (each route carrying the column's
    // member serves it empty), then its unique constraints and indexes over plain columns
    // (each route with a child list carrying all their members serves its first element
    // twice). `semRota` receives the columns no route fills.
    static std::vector<Caso> casos(const Rodada& base, db::Connection& catalogo,
                                   std::vector<std::string>& semRota) {
        const NomesPorColuna nomes = nomesDasColunas();
        const std::vector<Rota> rotas = rotasDoConjunto();
        std::vector<Caso> todos;
        for (const std::string& tabela : tabelasBaixadas(base)) {
            const std::string regclass = service::literalSql(tabela);
            for (const std::string& coluna : coluna0(catalogo.exec(
                     "select a.attname from pg_catalog.pg_attribute a"
                     " where a.attrelid = to_regclass(" + regclass + ") and a.attnum > 0"
                     " and not a.attisdropped and a.attnotnull and not a.atthasdef"
                     " and a.atttypid in ('text'::regtype, 'varchar'::regtype,"
                     " 'bpchar'::regtype) order by a.attnum"))) {
                const std::set<std::string> membros = nomesDe(nomes, tabela, coluna);
                bool coberta = false;
                for (const Rota& rota : rotas) {
                    if (!temMembro(rota.conteudo, membros)) continue;
                    Rota trocada = rota;
                    if (!esvaziar(trocada.conteudo, membros)) continue;
                    coberta = true;
                    todos.push_back({tabela, tabela + "." + coluna, "NOT NULL, no default",
                                     coluna, std::move(trocada)});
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
                " where i.indrelid = to_regclass(" + regclass + ") and i.indisunique"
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
                    todos.push_back({tabela, tabela + "(" + lista + ")", indices.getText(i, 0),
                                     "", std::move(trocada)});
                }
            }
        }
        return todos;
    }
};

TEST_P(DemoSweepShard, EveryNotNullTextAndEveryUniqueConstraintOfTheDownloadedTables) {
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
        << "downloaded columns that refuse null and no route of the data set fills: "
        << ::testing::PrintToString(semRota);

    std::vector<Linha> relatorio;
    if (fragmento == 0) {
        for (const auto& [coluna, quem] : preenchidasPeloPasso()) {
            relatorio.push_back({"-", coluna, "NOT NULL, no default", "filled by the step: " + quem});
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
        const bool deixadas = deixadasDeFora().contains(nome);
        confereRodada(r, base, caso.tabela, deixadas);
        std::string agora = "an element listed twice is written once";
        if (deixadas) {
            agora = "the rows are left out and logged (they name no row of the site)";
        } else if (!caso.coluna.empty()) {
            std::string guardado;
            for (auto& [site, conn] : r.conexoes) {
                const std::string n =
                    contar(conn, "select count(*) from " + caso.tabela + " where trim(" +
                                     caso.coluna + ") = ''");
                if (n != "0") guardado = site + ": " + n + " row(s) with the empty text";
            }
            agora = guardado.empty()
                        ? "record stored; the step fills the column, not the member"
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

}  // namespace
}  // namespace talvery::app::test
