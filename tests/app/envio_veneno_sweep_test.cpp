// A value the packet cannot carry, in every column every upload of the cycle reads. A first cycle
// of the demo's data set logs the engine's selections; in later cycles over fresh copies of the
// sites, as each upload's step begins, its selection gives its pending rows and, from the
// server's description of the result, the table column behind each of its columns, whose type
// in the catalogue says which value it may hold that a packet cannot carry (a text where a
// number or a date is read, a number past 32 bits). Each run gives one pending row of every
// upload such a value in its next column. A row that then cannot be built stays pending with
// one line and one report; every other row, and every later step, goes up in that cycle as in a
// quiet one. A column whose value never reached its row fails by name.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_passos.hpp"
#include "app/demo_rodada.hpp"
#include "core/text.hpp"
#include "sync/common/passos_marcados.hpp"
#include "sync/common/registro_sql.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRelato = "TALVERY_PDV/ERRO_PDV_INCLUIR";
constexpr std::string_view kReinicia = "Reinicia Processo";
constexpr std::string_view kNaoEnviado = "Registro não enviado, fica pendente: ";
constexpr std::string_view kRecusado = "Registro recusado pela nuvem, fica pendente: ";
constexpr std::string_view kVersao = "talvery_versao";
constexpr std::string_view kTabela = "talvery_tabela";

// One upload's first read of its pending rows, as the engine ran it.
struct Selecao {
    std::string passo;
    std::string tabela;     // the marked table, as the catalogue names it
    std::string declarada;  // as the upload declares it, which its lines name
    std::string texto;
    std::vector<db::Param> valores;
    std::vector<std::pair<std::string, std::string>> chave;  // the table's column, the selection's
    std::string nome() const { return passo + " " + tabela; }
};

std::vector<Selecao> selecoesDoMotor(const std::vector<sync::test::Instrucao>& instrucoes) {
    static const std::regex tabela(R"('([A-Za-z0-9_]+)'::regclass::oid as talvery_tabela)");
    static const std::regex chave(R"(t\.(\w+) = q\.(\w+))");
    std::vector<Selecao> r;
    std::set<std::tuple<std::string, std::string, std::vector<std::optional<std::string>>>> vistas;
    for (const sync::test::Instrucao& i : instrucoes) {
        // A read again by key, inside a mark's transaction, is no first read.
        if (i.texto.rfind("select q.*, (select t.xmin::text from ", 0) != 0 ||
            i.texto.find(" = any($") != std::string::npos) {
            continue;
        }
        std::smatch m;
        if (!std::regex_search(i.texto, m, tabela)) continue;
        if (!vistas.emplace(i.passo, i.texto, i.valores).second) continue;
        Selecao s{i.passo, text::lowerAscii(m[1].str()), m[1].str(), i.texto, {}, {}};
        for (const auto& v : i.valores) s.valores.push_back(db::Param(v, db::ParamType::Unspecified));
        const std::string versao = i.texto.substr(0, i.texto.find(std::string(kVersao)));
        for (std::sregex_iterator it(versao.begin(), versao.end(), chave), fim; it != fim; ++it) {
            s.chave.emplace_back((*it)[1].str(), (*it)[2].str());
        }
        r.push_back(std::move(s));
    }
    return r;
}

// The key of row `row` as the engine names it in its lines: the key columns joined by "/".
std::string chaveDe(const db::Result& r, int row, const Selecao& s) {
    std::string k;
    for (const auto& [_, col] : s.chave) {
        if (!k.empty()) k += '/';
        const int c = r.column(col);
        k += r.isNull(row, c) ? std::string() : r.getText(row, c);
    }
    return k;
}

// A table column a selection reads, and the value it may hold that a packet cannot carry.
struct Veneno {
    std::string tabela;
    std::string coluna;
    std::string tipo;
    std::string valor;
};

// By the column's type: a text that is no number and no date, as long as it may be; a number
// past 32 bits, as large as the column holds. None for a type that holds nothing a packet
// cannot carry (a 32-bit integer, a truth value, a date).
std::optional<std::string> valorVenenoso(const std::string& tipo, int typmod) {
    if (tipo == "varchar" || tipo == "bpchar" || tipo == "text") {
        const std::string texto = "xveneno";
        const int cabe = typmod > 4 ? typmod - 4 : static_cast<int>(texto.size());
        return texto.substr(0, static_cast<std::size_t>(std::min<int>(cabe, texto.size())));
    }
    if (tipo == "int8") return std::string("9223372036854775807");
    if (tipo == "float8") return std::string("1e300");
    if (tipo == "float4") return std::string("1e38");
    if (tipo == "numeric") {
        if (typmod < 4) return std::string("100000000000000000000");
        const int precisao = ((typmod - 4) >> 16) & 0xffff;
        const int escala = (typmod - 4) & 0xffff;
        if (precisao - escala < 10) return std::nullopt;
        std::string v(static_cast<std::size_t>(precisao - escala), '9');
        if (escala > 0) v += "." + std::string(static_cast<std::size_t>(escala), '9');
        return v;
    }
    return std::nullopt;
}

// The columns of `r` the sweep poisons, in their order: table columns of a type that admits a
// value no packet carries, the key of the marked table aside (it names the row).
// The copies of one template share their catalogue's identifiers: each column is read once.
using Catalogo = std::map<std::pair<Oid, int>, std::vector<std::string>>;

std::vector<std::pair<int, Veneno>> colunasVenenosas(db::Connection& conn, const db::Result& r,
                                                     const Selecao& s) {
    static Catalogo catalogo;
    std::vector<std::pair<int, Veneno>> v;
    for (int c = 0; c < r.columns(); ++c) {
        const std::string nome = r.columnName(c);
        if (nome == kVersao || nome == kTabela) continue;
        const Oid tabela = PQftable(r.get(), c);
        const int numero = PQftablecol(r.get(), c);
        if (tabela == InvalidOid || numero <= 0) continue;
        auto [lida, nova] = catalogo.try_emplace({tabela, numero});
        if (nova) {
            const db::Result a = conn.exec(
                "select c.relname::text, a.attname::text, t.typname::text, a.atttypmod::text"
                " from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_type t on"
                " t.oid = a.atttypid where a.attrelid = $1::oid and a.attnum = $2::int2",
                {std::to_string(tabela), std::to_string(numero)});
            for (int k = 0; a.rows() > 0 && k < 4; ++k) lida->second.push_back(a.getText(0, k));
        }
        const std::vector<std::string>& a = lida->second;
        if (a.empty()) continue;
        const std::string& t = a[0];
        const std::string& coluna = a[1];
        bool chave = false;
        for (const auto& [k, _] : s.chave) chave = chave || (t == s.tabela && k == coluna);
        if (chave) continue;
        const auto valor = valorVenenoso(a[2], std::stoi(a[3]));
        if (!valor) continue;
        bool repetida = false;
        for (const auto& [_, w] : v) repetida = repetida || (w.tabela == t && w.coluna == coluna);
        if (!repetida) v.push_back({c, Veneno{t, coluna, a[2], *valor}});
    }
    return v;
}

// Whether the selection's text compares `coluna` in a condition: a value there decides whether
// the row is read at all.
bool filtraPor(const std::string& texto, const std::string& tabela, const std::string& coluna) {
    if (sync::test::condicaoSobre(texto, tabela, coluna)) return true;
    const std::regex condicao("\\b" + coluna +
                              "\\b\\s*(=|<>|!=|<|>|\\bis\\b|\\bin\\b|\\blike\\b|~)|(=|<>|!=|<|>)"
                              "\\s*(\\w+\\.)?" +
                              coluna + "\\b");
    const auto de = texto.find(" from ");
    return de != std::string::npos && std::regex_search(texto.substr(de), condicao);
}

using Pendentes = std::map<std::pair<std::size_t, std::string>, std::set<std::string>>;

// Every selection's pending rows on every site: by selection and site, their keys.
Pendentes pendentes(std::map<std::string, db::Connection>& conexoes,
                    const std::vector<Selecao>& selecoes) {
    Pendentes p;
    for (auto& [site, conn] : conexoes) {
        for (std::size_t s = 0; s < selecoes.size(); ++s) {
            const db::Result r = conn.exec(selecoes[s].texto, selecoes[s].valores);
            auto& chaves = p[{s, site}];
            for (int row = 0; row < r.rows(); ++row) chaves.insert(chaveDe(r, row, selecoes[s]));
        }
    }
    return p;
}

// How many lines of the log hold the engine's line for the row (what of `aviso`, then its table
// and key at the line's end).
std::size_t linhasDe(const std::string& log, std::string_view aviso, const std::string& tabela,
                     const std::string& chave) {
    const std::string fim = ". Tabela: " + tabela + " chave: " + chave;
    std::size_t n = 0;
    for (std::size_t at = log.find(aviso); at != std::string::npos; at = log.find(aviso, at + 1)) {
        const std::string linha = log.substr(at, log.find('\n', at) - at);
        if (linha.ends_with(fim) || linha.ends_with(fim + "\r")) ++n;
    }
    return n;
}

// Uploads with no pending row as their step begins, each with the reason: no till's value
// can be in their rows.
const std::map<std::string, std::string>& semLinhaNoInicio() {
    static const std::map<std::string, std::string> m = {
        {"EnviarSistemaDispositivo sistema_dispositivo",
         "the step writes this machine's own record (its system, its addresses) just before it"
         " sends it"},
    };
    return m;
}

// Has `antes` run each time the step `entrada` is entered, before the step itself.
template <class R, class... A>
void antesDoPasso(std::function<R(A...)>& entrada, std::function<void()> antes) {
    if (!entrada) return;
    entrada = [original = entrada, antes = std::move(antes)](A... a) -> R {
        antes();
        return original(std::forward<A>(a)...);
    };
}

// One case: a selection's row given a poisoned value in one column.
struct Caso {
    std::size_t selecao = 0;
    std::string site;
    std::string chave;
    Veneno veneno;
    std::string lido;    // the value as the column then holds it
    std::string recusa;  // why the table refused every value tried, when it did
    bool alcancou = false;
};

// The shards, each two quiet cycles and a cycle per share of the columns.
constexpr int kFragmentos = 4;

class EnvioVeneno : public DemoRodadas, public ::testing::WithParamInterface<int> {
  protected:
    struct Execucao {
        Rodada rodada;
        std::map<std::string, std::size_t> pacotes;  // accepted uploads', by step
        Pendentes antes;   // as each selection's step began
        Pendentes depois;  // after the cycle
        std::size_t relatos = 0;
        std::vector<std::string> executados;  // the steps that ran
        std::vector<sync::test::Instrucao> instrucoes;
        // Per selection, the most poisonable columns its rows had as its step began.
        std::map<std::size_t, std::size_t> colunas;
        // Per selection, its poisonable columns, whether it had rows or not.
        std::map<std::size_t, std::size_t> venenosas;
        std::deque<Caso> casos;  // in place: the rows below point at them
        // Every pending row that holds a poisoned value, by selection, site and key.
        std::map<std::tuple<std::size_t, std::string, std::string>, std::set<const Caso*>>
            envenenadas;
    };

    // One cycle over fresh copies. As each step of `selecoes` begins on a site, its selections'
    // pending rows are read there and, for `rodada`, one row of each is given the poisoned value
    // of its `rodada`-th poisonable column; the rows of each selection that then hold a
    // poisoned value are noted.
    Execucao executar(const std::vector<Selecao>& selecoes, std::optional<std::size_t> rodada) {
        const fs::path arquivo = cluster().baseDir() / "server.log";
        std::optional<sync::test::PassosMarcados> passos;
        std::uintmax_t desde = 0;
        Execucao e;
        std::set<std::pair<std::string, std::string>> feitos;  // step, site
        e.rodada = rodar({}, [&](Aplicacao& a, Rodada& r) {
            if (selecoes.empty()) {
                for (const auto& [_, p] : r.params) sync::test::registrarInstrucoes(conn_, p.dbname);
            }
            passos.emplace(a, standin);
            forEachStep(a.colaboradores().passos, [&](std::string_view nome, auto& entrada) {
                const std::string passo(nome);
                antesDoPasso(entrada, [&, passo] {
                    std::string site;
                    try {
                        const std::string banco =
                            a.dmp().Conect.exec("select current_database()").getText(0, 0);
                        for (const auto& [n, p] : r.params) {
                            if (p.dbname == banco) site = n;
                        }
                    } catch (const std::exception&) {
                        return;
                    }
                    if (site.empty() || !feitos.emplace(passo, site).second) return;
                    entrarNoPasso(e, selecoes, rodada, passo, site, r.conexoes.at(site));
                });
            });
            desde = fs::file_size(arquivo);
        });
        // The packets the cloud accepted as an upload's, not its queries.
        for (const auto& [passo, pedido] : passos->pacotes()) {
            if (aceiteDe(pedido)) ++e.pacotes[passo];
        }
        e.executados = passos->executados();
        passos.reset();
        e.relatos = standin.count("POST", kRelato);
        if (selecoes.empty()) e.instrucoes = sync::test::lerRegistro(arquivo, desde);
        e.depois = pendentes(e.rodada.conexoes, selecoes);
        return e;
    }

    static void entrarNoPasso(Execucao& e, const std::vector<Selecao>& selecoes,
                              std::optional<std::size_t> rodada, const std::string& passo,
                              const std::string& site, db::Connection& conn) {
        for (std::size_t s = 0; s < selecoes.size(); ++s) {
            const Selecao& sel = selecoes[s];
            if (sel.passo != passo) continue;
            const db::Result lidas = conn.exec(sel.texto, sel.valores);
            const auto colunas = colunasVenenosas(conn, lidas, sel);
            // The server describes the columns of an empty result too.
            e.venenosas[s] = std::max(e.venenosas[s], colunas.size());
            if (lidas.rows() > 0) e.colunas[s] = std::max(e.colunas[s], colunas.size());
            // One case per selection and run, on the first site that has a row for it.
            bool temCaso = false;
            for (const Caso& k : e.casos) temCaso = temCaso || k.selecao == s;
            if (!rodada || temCaso || lidas.rows() == 0 || *rodada >= colunas.size()) continue;
            const auto& [c, v] = colunas[*rodada];
            // A column of another table: a row that holds a value there, which the joined
            // rows hold; where none does, every row of that table that holds none.
            int row = 0;
            while (v.tabela != sel.tabela && row < lidas.rows() && lidas.isNull(row, c)) ++row;
            const bool nula = row == lidas.rows();
            if (nula) row = 0;
            Caso caso{s, site, chaveDe(lidas, row, sel), v, {}, {}, false};
            std::string sql = "update " + conn.escapeIdentifier(v.tabela) + " set " +
                              conn.escapeIdentifier(v.coluna) + " = $1 where ";
            std::vector<db::Param> params{v.valor};
            if (v.tabela == sel.tabela) {
                for (std::size_t k = 0; k < sel.chave.size(); ++k) {
                    sql += (k > 0 ? " and " : "") + conn.escapeIdentifier(sel.chave[k].first) +
                           " = $" + std::to_string(params.size() + 1);
                    params.emplace_back(lidas.getText(row, lidas.column(sel.chave[k].second)));
                }
            } else if (nula) {
                sql += conn.escapeIdentifier(v.coluna) + " is null";
            } else {
                sql += conn.escapeIdentifier(v.coluna) + " = $2";
                params.emplace_back(lidas.getText(row, c));
            }
            // The value as the till would write its row (its triggers guard later edits, which
            // no till makes here); a number the table's own checks refuse is tried smaller
            // (just past 32 bits) and negative.
            std::vector<std::string> valores{v.valor};
            if (v.tipo != "varchar" && v.tipo != "bpchar" && v.tipo != "text") {
                valores.push_back("2147483648");
                valores.push_back("-" + v.valor);
            }
            for (const std::string& valor : valores) {
                params[0] = valor;
                try {
                    conn.exec("begin");
                    conn.exec("set local session_replication_role = replica");
                    // A key that is the row's place in the table moves with the write: the
                    // case names the row by the key it holds now.
                    std::string devolve = " returning " + conn.escapeIdentifier(v.coluna);
                    if (v.tabela == sel.tabela) {
                        for (const auto& [coluna, _] : sel.chave) {
                            devolve += ", " + conn.escapeIdentifier(coluna) + "::text";
                        }
                    }
                    const db::Result w = conn.exec(sql + devolve, params);
                    conn.exec("commit");
                    if (w.rows() > 0) caso.lido = w.getText(0, 0);
                    if (w.rows() > 0 && v.tabela == sel.tabela) {
                        caso.chave.clear();
                        for (int k = 1; k < w.columns(); ++k) {
                            if (k > 1) caso.chave += '/';
                            caso.chave += w.isNull(0, k) ? std::string() : w.getText(0, k);
                        }
                    }
                    caso.veneno.valor = valor;
                    break;
                } catch (const std::exception& x) {
                    conn.exec("rollback");
                    caso.recusa = x.what();
                }
            }
            e.casos.push_back(std::move(caso));
        }
        // What the step's selections read now: their pending rows, and those that hold a
        // poisoned value (of this step's cases or of an earlier step's on the same site).
        for (std::size_t s = 0; s < selecoes.size(); ++s) {
            const Selecao& sel = selecoes[s];
            if (sel.passo != passo) continue;
            const db::Result lidas = conn.exec(sel.texto, sel.valores);
            auto& chaves = e.antes[{s, site}];
            for (int row = 0; row < lidas.rows(); ++row) chaves.insert(chaveDe(lidas, row, sel));
            for (const auto& [c, v] : colunasVenenosas(conn, lidas, sel)) {
                for (Caso& k : e.casos) {
                    if (k.site != site || k.lido.empty() || k.veneno.tabela != v.tabela ||
                        k.veneno.coluna != v.coluna) {
                        continue;
                    }
                    for (int row = 0; row < lidas.rows(); ++row) {
                        if (lidas.isNull(row, c) || lidas.getText(row, c) != k.lido) continue;
                        const std::string chave = chaveDe(lidas, row, sel);
                        e.envenenadas[{s, site, chave}].insert(&k);
                        if (s == k.selecao && chave == k.chave) k.alcancou = true;
                    }
                }
            }
        }
    }
};

TEST_P(EnvioVeneno, ARowWithAValueItsPacketCannotCarryWaitsAloneAndEverythingElseGoesUp) {
    Execucao registrada = executar({}, std::nullopt);
    ASSERT_FALSE(registrada.rodada.terminou) << registrada.rodada.log;
    const std::vector<Selecao> selecoes = selecoesDoMotor(registrada.instrucoes);
    ASSERT_GT(selecoes.size(), 10u) << "the engine's selections were not found in the log";
    descartar(registrada.rodada);
    // The quiet cycle: what each selection read as its step began, and what stayed pending.
    Execucao quieta = executar(selecoes, std::nullopt);
    ASSERT_FALSE(quieta.rodada.terminou) << quieta.rodada.log;
    descartar(quieta.rodada);

    std::size_t rodadas = 0;
    for (const auto& [_, n] : quieta.colunas) rodadas = std::max(rodadas, n);
    for (std::size_t s = 0; s < selecoes.size(); ++s) {
        std::cout << selecoes[s].nome() << ": "
                  << (quieta.colunas.contains(s) ? quieta.colunas.at(s) : 0)
                  << " columns to poison\n";
    }
    if (GetParam() == 0) {
        for (std::size_t s = 0; s < selecoes.size(); ++s) {
            if (const auto r = semLinhaNoInicio().find(selecoes[s].nome());
                r != semLinhaNoInicio().end()) {
                std::cout << "no case: " << r->first << ": " << r->second << "\n";
                continue;
            }
            if (quieta.venenosas[s] == 0) {
                std::cout << "no case: " << selecoes[s].nome()
                          << ": it reads no column of a type that holds what a packet cannot"
                          << " carry\n";
                continue;
            }
            EXPECT_TRUE(quieta.colunas.contains(s))
                << selecoes[s].nome() << ": no pending row as its step began, on any site";
        }
    }

    for (std::size_t rodada = static_cast<std::size_t>(GetParam()); rodada < rodadas;
         rodada += kFragmentos) {
        SCOPED_TRACE("run " + std::to_string(rodada));
        Execucao e = executar(selecoes, rodada);

        EXPECT_FALSE(e.rodada.terminou)
            << e.rodada.log.substr(e.rodada.log.size() > 4000 ? e.rodada.log.size() - 4000 : 0);
        EXPECT_EQ(sync::test::ocorrencias(e.rodada.log, kReinicia), 0u);

        for (const Caso& k : e.casos) {
            const Selecao& sel = selecoes[k.selecao];
            if (k.alcancou) continue;
            const std::string caso = sel.nome() + " " + k.veneno.tabela + "." + k.veneno.coluna +
                                     " (" + k.veneno.tipo + ") = " + k.veneno.valor;
            if (!k.lido.empty() && filtraPor(sel.texto, k.veneno.tabela, k.veneno.coluna)) {
                std::cout << "no case: " << caso << ": the selection reads its rows by it\n";
                continue;
            }
            if (k.lido.empty() && k.recusa.find("violates check constraint") != std::string::npos) {
                std::cout << "no case: " << caso << ": the table's own check refuses every such"
                          << " value: " << k.recusa << "\n";
                continue;
            }
            ADD_FAILURE() << caso << ": the value never reached the row " << k.chave << " on "
                          << k.site << (k.lido.empty() ? " (not written: " + k.recusa + ")" : "");
        }

        std::size_t retidas = 0;
        for (const auto& [onde, ks] : e.envenenadas) {
            const auto& [s, site, chave] = onde;
            const Selecao& sel = selecoes[s];
            std::string colunas;
            for (const Caso* k : ks) colunas += " " + k->veneno.tabela + "." + k->veneno.coluna;
            SCOPED_TRACE(sel.nome() + " key " + chave + " on " + site + ", poisoned" + colunas);
            const std::size_t linhas = linhasDe(e.rodada.log, kNaoEnviado, sel.declarada, chave) +
                                       linhasDe(e.rodada.log, kRecusado, sel.declarada, chave);
            const bool pendente = e.depois[{s, site}].contains(chave);
            const bool quieto = quieta.depois[{s, site}].contains(chave);
            if (linhas == 0) {
                // The packet carried it (a text it sends as a text, a number it holds).
                EXPECT_TRUE(!pendente || quieto) << "the row stayed pending with no line";
                std::cout << "carried: " << sel.nome() << " " << chave << colunas << "\n";
                continue;
            }
            ++retidas;
            EXPECT_EQ(linhas, 1u) << "the row's line, once";
            EXPECT_TRUE(pendente) << "the row did not stay pending";
            std::size_t relatos = 0;
            const std::string fim = ". Tabela: " + sel.declarada + " chave: " + chave + "\"";
            for (const auto& rq : standin.received("POST", kRelato)) {
                relatos += rq.body.find(fim) != std::string::npos ? 1 : 0;
            }
            EXPECT_EQ(relatos, 1u) << "the row's report, once";
            std::cout << "held: " << sel.nome() << " " << chave << colunas << "\n";
        }
        EXPECT_EQ(e.relatos, quieta.relatos + retidas) << "reports of other rows";

        // Every other row goes up as in the quiet cycle.
        for (const auto& [onde, chaves] : e.antes) {
            const auto& [s, site] = onde;
            for (const std::string& chave : chaves) {
                if (e.envenenadas.contains({s, site, chave})) continue;
                EXPECT_TRUE(!e.depois[onde].contains(chave) || quieta.depois[onde].contains(chave))
                    << selecoes[s].nome() << ": the row " << chave << " on " << site
                    << " holds no poisoned value and stayed pending";
            }
        }
        // Every step runs as in the quiet cycle; one whose tables hold no poisoned value and
        // whose selections found the rows they found then has as many packets accepted (the
        // others' rows are judged one by one above).
        for (const std::string& passo : quieta.executados) {
            EXPECT_NE(std::find(e.executados.begin(), e.executados.end(), passo),
                      e.executados.end())
                << passo << " did not run";
        }
        std::set<std::string> tocadas;
        for (const Caso& k : e.casos) {
            tocadas.insert(k.veneno.tabela);
            tocadas.insert(selecoes[k.selecao].tabela);
        }
        std::set<std::string> comparaveis;
        for (const auto& [passo, _] : quieta.pacotes) comparaveis.insert(passo);
        for (std::size_t s = 0; s < selecoes.size(); ++s) {
            bool iguais = true;
            for (const std::string& site : sites()) {
                iguais = iguais && e.antes[{s, site}] == quieta.antes[{s, site}];
            }
            if (!iguais || tocadas.contains(selecoes[s].tabela)) comparaveis.erase(selecoes[s].passo);
        }
        for (const std::string& passo : comparaveis) {
            const std::size_t agora = e.pacotes.contains(passo) ? e.pacotes.at(passo) : 0;
            EXPECT_GE(agora, quieta.pacotes.at(passo))
                << passo << " had fewer packets accepted than in the quiet cycle";
        }
        std::cout << "run " << rodada << ": " << e.casos.size() << " columns poisoned, " << retidas
                  << " rows held\n";
        descartar(e.rodada);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, EnvioVeneno, ::testing::Range(0, kFragmentos));

}  // namespace
}  // namespace talvery::app::test
