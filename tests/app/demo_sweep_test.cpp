// Downloads through the running program over fresh copies of both demo sites, the data set's
// route files served with one reply changed: one cycle, then the sites' tables.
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

}  // namespace
}  // namespace talvery::app::test
