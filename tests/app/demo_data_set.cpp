// The demo's data set fixture: site databases from their SQL folders, the stand-in's route
// files, and the connection list naming both sites.
#include "app/demo_data_set.hpp"

#include <algorithm>
#include <regex>
#include <set>

#include "core/text.hpp"
#include "demo/site.hpp"
#include "standin/demo_data.hpp"

namespace talvery::app::test {

namespace fs = std::filesystem;

fs::path pastaSites() { return fs::path(TALVERY_SOURCE_DIR) / "data/demo/sites"; }
fs::path pastaStandin() { return fs::path(TALVERY_SOURCE_DIR) / "data/demo/standin"; }

void DemoDataSetTest::SetUp() {
    CycleTest::SetUp();
    standin::serveDataSet(standin, pastaStandin());
    std::string lista;
    for (const std::string& nome : demo::sitesDoConjunto(pastaSites())) {
        // Built once per test program; each test gets its own copy.
        std::string modelo = "talvery_demo_" + nome;
        // The encoding is part of the template's name, so fixtures with different encodings do not
        // share one: WIN1252 gives talvery_demo_operando_win1252.
        if (!codificacaoSites_.empty()) modelo += "_" + text::lowerAscii(codificacaoSites_);
        cluster().ensureTemplate(
            modelo, [&](db::Connection& conn) { demo::montarSite(conn, pastaSites() / nome); },
            codificacaoSites_);
        const std::string banco = dbname_ + "_" + nome;
        parametros_[nome] = cluster().createDatabase(banco, modelo);
        // Opened before any cycle: the first connect gives the role postgres the password the
        // installation derives, which only the program knows.
        conexoes_.emplace(nome, db::Connection(parametros_[nome]));
        ordem_.push_back(nome);
    }
    // The running site first, as a site adds the new database after its own.
    std::stable_partition(ordem_.begin(), ordem_.end(),
                          [](const std::string& n) { return n == kSiteOperando; });
    for (const std::string& nome : ordem_) {
        const db::ConnectionParams& p = parametros_.at(nome);
        lista += "POSTGRES:" + p.host + ":" + p.port + ":" + p.dbname + "\n";
    }
    service::test::writeConnectionList(service::Paths(raiz.path()), lista);
}

void DemoDataSetTest::TearDown() {
    CycleTest::TearDown();
    // PostgreSQL refuses to drop a database that still has sessions, so these connections close
    // before the drops below.
    conexoes_.clear();
    if (!cluster().shared()) return;
    for (const auto& [_, p] : parametros_) {
        // Caught per database: one failed drop fails the test but does not keep the others from
        // being dropped.
        try {
            cluster().dropDatabase(p.dbname);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "cannot drop " << p.dbname << ": " << e.what();
        }
    }
}

db::Connection& DemoDataSetTest::site(std::string_view nome) {
    const auto it = conexoes_.find(nome);
    // find() rather than operator[], so a mistyped name throws instead of adding an entry.
    if (it == conexoes_.end()) throw std::runtime_error("no demo site " + std::string(nome));
    return it->second;
}

const db::ConnectionParams& DemoDataSetTest::parametros(std::string_view nome) const {
    const auto it = parametros_.find(nome);
    if (it == parametros_.end()) throw std::runtime_error("no demo site " + std::string(nome));
    return it->second;
}

std::string DemoDataSetTest::valor(std::string_view nome, const std::string& sql) {
    auto r = site(nome).exec(sql);
    // No row and an SQL NULL both read as "<null>"; an empty string stays empty.
    return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
}

int DemoDataSetTest::ciclo() {
    // A set fim means the last program ended, so it is discarded and a new one created; otherwise
    // the same program runs the next cycle.
    if (!app || fim.has_value()) {
        app.reset();
        fim.reset();
        criar();
    }
    // Index 0 is the state before the first ciclo() and index n the state after the nth, so three
    // cycles leave four photos per site. A restart adds no second baseline.
    if (fotos_.empty()) {
        for (const std::string& nome : ordem_) fotos_[nome].push_back(demo::fotografar(site(nome)));
    }
    const int codigo = umCiclo();
    for (const std::string& nome : ordem_) fotos_[nome].push_back(demo::fotografar(site(nome)));
    return codigo;
}

// Finds the columns through the catalog and overwrites every row. The backslash makes the
// underscore literal in LIKE, where a bare one matches any character.
void DemoDataSetTest::invalidarDigestos(db::Connection& conn) {
    conn.exec(
        "do $$ declare c record; begin"
        " for c in select table_name, column_name from information_schema.columns"
        "  where table_schema = 'public' and column_name like '%\\_md5'"
        "  and data_type in ('character varying', 'text') loop"
        "  execute format('update %I set %I = %L', c.table_name, c.column_name, 'x');"
        " end loop; end $$");
}

std::vector<demo::Chamada> DemoDataSetTest::registro() const {
    std::vector<demo::Chamada> chamadas;
    for (const standin::ReceivedRequest& r : standin.received()) {
        chamadas.push_back({r.method, r.path, r.body});
    }
    return chamadas;
}

std::vector<demo::SiteRun> DemoDataSetTest::sitesComFotos() const {
    std::vector<demo::SiteRun> sites;
    for (const std::string& nome : ordem_) {
        const auto it = fotos_.find(nome);
        const db::ConnectionParams& p = parametros_.at(nome);
        sites.push_back({nome, "POSTGRES:" + p.host + ":" + p.port + ":" + p.dbname,
                         it == fotos_.end() ? std::vector<demo::Foto>{} : it->second});
    }
    return sites;
}

std::map<std::string, std::vector<demo::CicloSite>> DemoDataSetTest::resumo() const {
    return demo::resumir(sitesComFotos(), registro(), logText());
}

std::vector<fs::path> DemoDataSetTest::arquivosLog() const {
    std::vector<fs::path> arquivos;
    std::error_code ec;
    // With the error code, a missing log folder yields an empty list instead of an exception.
    for (const auto& e : fs::recursive_directory_iterator(raiz.path() / "var/log", ec)) {
        if (e.is_regular_file()) arquivos.push_back(e.path());
    }
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

std::vector<std::string> DemoDataSetTest::segredos() {
    // The set drops secrets repeated across files.
    std::set<std::string> achados = {sync::test::kCycleSeed, sync::test::kCycleKey,
                                     cluster().superuserPassword()};
    // A quoted value of a route file or a site file made up for the demo as a secret.
    const std::regex valor(R"re(["'](demo-[^"'\s]*(segredo|senha|token)[^"'\s]*)["'])re");
    for (const fs::path& pasta : {pastaSites(), pastaStandin()}) {
        for (const auto& e : fs::recursive_directory_iterator(pasta)) {
            if (!e.is_regular_file()) continue;
            const std::string texto = sync::test::lerArquivo(e.path());
            // Group 1 leaves the quotes out, so "demo-segredo-senha-ana" is stored bare and also
            // matches where a log prints it unquoted. The default-built fim is the end iterator
            // and hides the fixture's member of that name.
            for (std::sregex_iterator m(texto.begin(), texto.end(), valor), fim; m != fim; ++m) {
                achados.insert((*m)[1].str());
            }
        }
    }
    return {achados.begin(), achados.end()};
}

}  // namespace talvery::app::test
