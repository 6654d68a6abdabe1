// Cycles of the demo's data set over fresh copies of both sites, with some route files served
// altered: the route files themselves, and the names a table's columns go by in the replies.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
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
#include "sync/common/cycle_fixture.hpp"

namespace talvery::app::test {

// One route file of the data set: its path below the data set's folder and its reply.
struct Rota {
    std::filesystem::path relativo;
    json::Value conteudo;
};

inline std::vector<Rota> rotasDoConjunto() {
    std::vector<Rota> rotas;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pastaStandin())) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        rotas.push_back({std::filesystem::relative(e.path(), pastaStandin()),
                         json::parse(sync::test::lerArquivo(e.path()))});
    }
    std::sort(rotas.begin(), rotas.end(),
              [](const Rota& a, const Rota& b) { return a.relativo < b.relativo; });
    return rotas;
}

// "POST FORNECEDOR/CONSULTAR" for POST/FORNECEDOR/CONSULTAR.json.
inline std::string nomeDaRota(const std::filesystem::path& relativo) {
    std::filesystem::path sem = relativo;
    sem.replace_extension();
    std::string texto = sem.generic_string();
    const auto barra = texto.find('/');
    if (barra != std::string::npos) texto[barra] = ' ';
    return texto;
}

inline bool eUmDos(std::string_view nome, const std::set<std::string>& nomes) {
    return nomes.contains(text::lowerAscii(nome));
}

// The names a column's value goes by in the cloud's replies: the column and every mapped
// property of a registered class on its table, lower case.
using NomesPorColuna = std::map<std::string, std::set<std::string>>;  // "tabela.coluna"

inline NomesPorColuna nomesDasColunas() {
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

inline std::set<std::string> nomesDe(const NomesPorColuna& nomes, const std::string& tabela,
                                     const std::string& coluna) {
    std::set<std::string> s{coluna};
    if (const auto it = nomes.find(tabela + "." + coluna); it != nomes.end()) {
        s.insert(it->second.begin(), it->second.end());
    }
    return s;
}

inline std::vector<std::string> coluna0(const db::Result& r) {
    std::vector<std::string> v;
    for (int i = 0; i < r.rows(); ++i) v.push_back(r.getText(i, 0));
    return v;
}

class DemoRodadas : public DemoDataSetTest {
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
            // The site's template in the fixture's encoding, which its set-up built.
            std::string modelo = "talvery_demo_" + nome;
            if (!codificacaoSites_.empty()) modelo += "_" + text::lowerAscii(codificacaoSites_);
            const db::ConnectionParams& p =
                r.params.emplace(nome, cluster().createDatabase(banco, modelo)).first->second;
            db::Connection& conn = r.conexoes.emplace(nome, db::Connection(p)).first->second;
            // The running site's digests no longer match: every walked record it holds comes
            // down again as a change, beside the new site's first download of each.
            if (nome == kSiteOperando) invalidarDigestos(conn);
            lista += "POSTGRES:" + p.host + ":" + p.port + ":" + p.dbname + "\n";
        }
        service::test::writeConnectionList(service::Paths(raiz.path()), lista);

        const std::filesystem::path pasta = raiz.path() / "conjunto" / std::to_string(n);
        std::filesystem::create_directories(pasta);
        std::filesystem::copy(pastaStandin(), pasta, std::filesystem::copy_options::recursive);
        for (const Rota& t : trocas) {
            service::test::writeFile(pasta / t.relativo, json::write(t.conteudo));
        }
        standin.clearRoutes();
        standin::installCloudRoutines(standin);
        standin::serveDataSet(standin, pasta);
        standin.clearReceived();
        std::error_code ec;
        std::filesystem::remove_all(raiz.path() / "var/log", ec);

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
            demo::compararFotos(antes[nome], demo::fotografar(r.conexoes.at(nome)), r.ciclo[nome]);
        }
        // The connect gave the role postgres the derived password: the next copies need the
        // cluster's.
        conn_.exec(
            "ALTER ROLE postgres PASSWORD " +
            service::literalSql(conn_.encryptPassword(cluster().superuserPassword(), "postgres")));
        return r;
    }

    void descartar(Rodada& r) {
        r.conexoes.clear();
        for (const auto& [_, p] : r.params) cluster().dropDatabase(p.dbname);
        r.params.clear();
    }

    static std::string contar(db::Connection& conn, const std::string& sql) {
        const db::Result r = conn.exec(sql);
        return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    }

    int rodadas_ = 0;
};

}  // namespace talvery::app::test
