// Downloads through the running program over fresh copies of both demo sites, the data set's
// route files served with one reply changed: one cycle, then the sites' tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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
#include <tuple>
#include <vector>

#include "app/demo_data_set.hpp"
#include "core/text.hpp"
#include "framework/persistence/registry.hpp"
#include "json/json.hpp"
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

// One route file of the data set: its path below the data set's folder and its reply.
struct Rota {
    fs::path relativo;
    json::Value conteudo;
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

    // `ligar` sees the program just built, before its cycles (a test wraps its steps there).
    Rodada rodar(const std::vector<Rota>& trocas,
                 const std::function<void(Aplicacao&, Rodada&)>& ligar = {}, int ciclos = 1) {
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
        if (ligar) ligar(*app, r);
        // The cycle body on this thread, as the scheduler's main thread runs it: a record that
        // ends the process hands the end back here instead of stopping the test program.
        try {
            for (int i = 0; i < ciclos && !fim; ++i) cicloNestaThread();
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

    int rodadas_ = 0;
};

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
     "marks the signed documents of the sale it sent; the pre-paid upload marks its own"},
    {"preco_programado.idt", "InlcuirAlteraPreco", false,
     "writes only rows under the cloud identifier it lists; a pending price change has none"},
};

TEST_F(DemoSweep, EveryPendingColumnADownloadWritesIsKeptByAKnownRule) {
    const fs::path arquivo = cluster().baseDir() / "server.log";
    std::optional<sync::test::PassosMarcados> passos;
    std::vector<std::pair<std::string, bool>> lista;
    std::uintmax_t desde = 0;
    Rodada r = rodar({}, [&](Aplicacao& a, Rodada& rodada) {
        for (const auto& [_, p] : rodada.params) sync::test::registrarInstrucoes(conn_, p.dbname);
        passos.emplace(a, standin);
        lista = sync::test::PassosMarcados::lista(a);
        desde = fs::file_size(arquivo);
    }, 3);
    EXPECT_FALSE(r.terminou);
    const auto pedidos = passos->pacotes();
    passos.reset();
    const std::vector<sync::test::Instrucao> instrucoes = sync::test::lerRegistro(arquivo, desde);
    ASSERT_FALSE(instrucoes.empty()) << "no statement of the cycle in " << arquivo;

    std::set<std::string> downloads;
    for (const auto& [nome, porRegistro] : lista) {
        if (porRegistro) downloads.insert(nome);
    }
    std::map<std::string, std::vector<const std::string*>> textos;  // by step
    std::vector<std::pair<std::string, sync::test::Escrita>> escritas;
    for (const sync::test::Instrucao& i : instrucoes) {
        textos[i.passo].push_back(&i.texto);
        if (auto e = sync::test::escritaDe(i.texto)) escritas.emplace_back(i.passo, *e);
    }
    auto naSql = [&](const std::string& passo, const std::string& tabela,
                     const std::string& coluna) {
        for (const std::string* t : textos[passo]) {
            if (sync::test::condicaoSobre(*t, tabela, coluna)) return true;
        }
        return false;
    };

    // table, column, upload: a column an upload step sets that its own reading selects by.
    std::set<std::tuple<std::string, std::string, std::string>> pendentes;
    for (const auto& [passo, e] : escritas) {
        if (e.tipo != 'U' || passo.empty() || downloads.contains(passo)) continue;
        for (const std::string& c : e.colunas) {
            if (naSql(passo, e.tabela, c)) pendentes.emplace(e.tabela, c, passo);
        }
    }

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
        for (const auto& [passo, e] : escritas) {
            // Between steps only the connect's schema update writes.
            if (passo.empty() || passo == upload || e.tabela != tabela || e.tipo == 'I') continue;
            Sobreposicao& s = sobreposicoes[{tabela + "." + coluna, passo}];
            s.upload = upload;
            s.escreveAColuna = s.escreveAColuna || e.tipo == 'D' ||
                               std::find(e.colunas.begin(), e.colunas.end(), coluna) !=
                                   e.colunas.end();
            s.naSql = naSql(passo, tabela, coluna);
            for (const std::string& c : e.colunas) {
                s.soAPropria = s.soAPropria && e.tipo == 'U' && propria(passo, tabela, c);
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
               << (s.escreveAColuna ? "yes" : "no") << " | " << (s.naSql ? "yes" : "no")
               << " | "
               << (regra ? regra->regra
                   : !s.soAPropria     ? "**NO RULE**"
                   : s.escreveAColuna  ? "another upload sharing the flag, marking the rows it sent"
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
        if (s.soAPropria || !downloads.contains(chave.second)) continue;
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
            conn, "select (select string_agg(format('%I', a.attname), ', ' order by a.attnum)"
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
        const db::Result q = conn.exec("select (" + chave + ")::text, row(" + colunas +
                                       ")::text from " + t + " x where " +
                                       conn.escapeIdentifier(v.enviadas.front()) +
                                       " is distinct from " + v.marcado);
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
        const auto depois = estado(recusado.conexoes.at(std::string(kSiteOperando)), v.first,
                                   vigiado);
        for (const auto& [chave, valor] : antes[v]) {
            const auto it = depois.find(chave);
            EXPECT_TRUE(it != depois.end() && it->second == valor)
                << "row " << chave << " had " << valor << ", now "
                << (it == depois.end() ? "gone" : it->second);
        }
        std::string enviadas;
        for (const std::string& c : vigiado.enviadas) enviadas += (enviadas.empty() ? "" : ", ") + c;
        std::cout << "upload refused, " << v.first << "." << v.second << " not "
                  << vigiado.marcado << ": " << antes[v].size() << " pending rows keep (" << enviadas
                  << ") through the downloads\n";
    }
    descartar(recusado);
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
    conn_.exec("ALTER ROLE postgres PASSWORD " +
               service::literalSql(
                   conn_.encryptPassword(cluster().superuserPassword(), "postgres")));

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
                    EXPECT_FALSE(sync::test::identificadorVazio(valor)) << m << " sent as " << valor;
                }
            }
        }
        std::string carregados;
        for (const std::string& m : membros) carregados += (carregados.empty() ? "" : ", ") + m;
        tabela << "| " << passo << " | " << carregados << " | "
               << (k ? k->comportamento : deCaixa ? "**UNCLASSIFIED**" : "terminal only: has it")
               << " | " << vezes(direto, passo) << " / " << vezes(recusado, passo) << " / "
               << vezes(aceito, passo) << " |\n";
        EXPECT_TRUE(ciclo.contains(passo)) << "a packet naming a till sent outside the steps";
        if (deCaixa) {
            EXPECT_TRUE(k != nullptr) << "an upload naming a till that the sweep cannot classify";
        }
        if (k && k->daLinha) continue;
        EXPECT_EQ(vezes(recusado, passo), 0u);
        EXPECT_EQ(vezes(aceito, passo), vezes(direto, passo)) << "not every row of the till arrived";
        nomeados += vezes(direto, passo);
    }
    std::cout << tabela.str();
    EXPECT_GT(nomeados, 0u) << "no packet named the till: the sweep read nothing";
    descartar(r);
}

}  // namespace
}  // namespace talvery::app::test
