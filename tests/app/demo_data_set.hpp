// The local demo's data set run through the running program: both site databases built from
// data/demo/sites, the stand-in serving data/demo/standin on top of its defaults, the
// installation root as scripts/demo.sh lays it out, and cycles of the service mode through
// app::Aplicacao. Tests read the stand-in's record, the log files and each site's tables.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "demo/resumo.hpp"
#include "platform/database/connection.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::app::test {

// The running site, synchronised before, and the new one the service has never seen.
inline constexpr std::string_view kSiteOperando = "operando";
inline constexpr std::string_view kSiteNovo = "novo";

class DemoDataSetTest : public sync::test::CycleTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The site's database, as the data set built it (operando, novo).
    db::Connection& site(std::string_view nome);
    const db::ConnectionParams& parametros(std::string_view nome) const;
    // The first value of `sql` on the site; "<null>" for none.
    std::string valor(std::string_view nome, const std::string& sql);
    // The sites in the order of the connection list.
    const std::vector<std::string>& sites() const { return ordem_; }
    // Every digest of the site's tables set to one no record has: every walked record the site
    // holds comes down again as a change.
    static void invalidarDigestos(db::Connection& conn);

    // One cycle of the service mode, as main runs it, creating the program on first use (and
    // again after a process end, as the service manager restarts it). Returns its exit code.
    // Each site's tables are photographed before the first cycle and after each one.
    int ciclo();
    // The stand-in's record in the summary's terms.
    std::vector<demo::Chamada> registro() const;
    // The sites with their photos, in the connection list's order, and what each cycle synced.
    std::vector<demo::SiteRun> sitesComFotos() const;
    std::map<std::string, std::vector<demo::CicloSite>> resumo() const;
    // The run's log files, sorted by name.
    std::vector<std::filesystem::path> arquivosLog() const;
    // The installation secrets and the data set's own secrets (every quoted value of its files
    // that starts with "demo-" and holds "segredo", "senha" or "token"): none may reach a log.
    std::vector<std::string> segredos();

    // A server encoding for every site's database (WIN1252, as the older sites were made);
    // empty: the cluster's UTF8. A fixture sets it before SetUp().
    std::string codificacaoSites_;

  private:
    std::vector<std::string> ordem_;
    std::map<std::string, db::ConnectionParams, std::less<>> parametros_;
    std::map<std::string, db::Connection, std::less<>> conexoes_;
    std::map<std::string, std::vector<demo::Foto>, std::less<>> fotos_;
};

// The checked-in data set's folders.
std::filesystem::path pastaSites();
std::filesystem::path pastaStandin();

}  // namespace talvery::app::test
