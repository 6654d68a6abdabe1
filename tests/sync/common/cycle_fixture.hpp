// The fixture of the cycle tests: the running program as main builds it (app::Aplicacao) over a
// fresh site database copied from a template (base site schema and the company row; the
// connect brings the schema up to date), the connection list, IP.INI and the installation
// settings below a temporary root, and the stand-in with its default routines. One cycle runs
// through executarModo. A cycle changes the cluster's roles: the test program gets a cluster of
// its own (talvery_test_labels ... PROGRAM_CLUSTER), shared by its cases one at a time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/aplicacao.hpp"
#include "service/connections.hpp"
#include "service/host/servico_thread.hpp"
#include "service/install_settings.hpp"
#include "service/schema/script_lists.hpp"
#include "service/service_fixture.hpp"
#include "service/sql_text.hpp"
#include "service/update/self_update.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"
#include "support/database_test.hpp"

namespace talvery::sync::test {

inline constexpr std::string_view kCycleTemplate = "talvery_cycle_template";
inline constexpr const char* kCycleSeed = "Ab3dE5gH7jK9mN1pQ3sT5vW7yZ9bC1";
inline constexpr const char* kCycleKey = "chave-de-teste-da-instalacao";

inline std::string lerArquivo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

inline std::size_t ocorrencias(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) {
        ++n;
    }
    return n;
}

// The installation's settings file, 0600 as the service demands.
inline void gravarInstalacao(const service::Paths& paths,
                             const std::vector<std::pair<std::string, std::string>>& entries) {
    service::InstallSettings settings;
    for (const auto& [k, v] : entries) settings.set(k, v);
    std::filesystem::create_directories(paths.conf());
    settings.save(service::InstallSettings::defaultFile(paths));
}

// Every log line the program wrote below the root, all hours together.
inline std::string textoLog(const std::filesystem::path& root) {
    std::string all;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "var/log", ec)) {
        if (e.is_regular_file()) all += lerArquivo(e.path());
    }
    return all;
}

class CycleTest : public talvery::test::DatabaseTest {
  protected:
    void SetUp() override {
        cluster().ensureTemplate(kCycleTemplate, [](db::Connection& conn) {
            conn.exec("set client_min_messages = warning");
            conn.exec(std::string(talvery::schema::baseSiteSchema()));
            conn.exec("insert into empresa (idt, cnpj) values (1, '12.345.678/0001-95')");
        });
        templateDatabase_ = std::string(kCycleTemplate);
        DatabaseTest::SetUp();
        standin::installCloudRoutines(standin);

        const service::Paths paths(raiz.path());
        service::test::writeConnectionList(
            paths, "POSTGRES:" + params_.host + ":" + params_.port + ":" + dbname_ + "\n");
        service::test::writeFile(paths.conf() / "IP.INI",
                                 "[SERVIDOR]\nURL=" + standin.baseUrl() + "\nSERVICO=LOCAL\n");
        gravarInstalacaoCiclo();
        std::filesystem::create_directories(paths.tmp());
        std::filesystem::create_directories(paths.web());
        service::test::writeFile(service::executavelInstalado(paths), "the installed build");
    }

    // The installation's settings of every cycle test, then `extra` (before criar()).
    void gravarInstalacaoCiclo(const std::vector<std::pair<std::string, std::string>>& extra = {}) {
        std::vector<std::pair<std::string, std::string>> entries = {
            {"db_password_seed", kCycleSeed},
            {"db_password_key", kCycleKey},
            {"db_fallback_password", cluster().superuserPassword()},
            {std::string(app::kChaveEnderecoEcoIp),
             standin.baseUrl() + std::string(standin::kRecursoEcoIp)}};
        entries.insert(entries.end(), extra.begin(), extra.end());
        gravarInstalacao(service::Paths(raiz.path()), entries);
    }

    // The connect gave the role postgres the derived password: give back the cluster's.
    void TearDown() override {
        app.reset();
        conn_.exec(
            "ALTER ROLE postgres PASSWORD " +
            service::literalSql(conn_.encryptPassword(cluster().superuserPassword(), "postgres")));
    }

    app::Aplicacao& criar() {
        app.emplace(raiz.path(), service::ProcessEnd([this](int code) {
            fim = code;
            ++fins;
        }));
        app->dmp().TerminarOutros = [](std::string_view) {};
        app->dmp().JsonConnection1.sleeper = [](std::chrono::milliseconds) {};
        // The test program is not the installed executable the update check expects.
        app->atualizador().caminhoEmExecucao = [this] {
            return service::executavelInstalado(app->dmp().paths());
        };
        return *app;
    }

    // One cycle of the service mode, as main runs it.
    int umCiclo() {
        service::host::LinhaComando linha;
        linha.modo = service::host::ModoInicio::servico;
        linha.raiz = raiz.path();
        linha.ciclos = 1;
        return app::executarModo(*app, linha);
    }

    // The cycle body of the service mode on the test's thread, as the scheduler has the main
    // thread run it: the cycle's handler ends the process, which the scheduler's own thread
    // could not hand back to a test.
    void cicloNestaThread() {
        app->lerConfiguracaoServico();
        service::host::TServicoThread agendador(app->colaboradores(), app->fimCiclo(),
                                                [](const std::function<void()>& t) { t(); });
        agendador.Executa();
    }

    // The cycle's connect brings the schema up to date; rows a test writes before the cycle
    // may need the lists' tables and columns already. Entries that fail on this database are
    // left to the connect.
    void aplicarListas() {
        conn_.exec("set client_min_messages = warning");
        for (auto* lista : {schema::list1, schema::list2, schema::list3}) {
            for (const std::string& entrada : lista()) {
                try {
                    conn_.exec(entrada);
                } catch (const std::exception&) {
                }
            }
        }
    }

    std::string scalar(const std::string& sql) {
        auto r = conn_.exec(sql);
        return r.rows() == 0 || r.isNull(0, 0) ? std::string("<null>") : r.getText(0, 0);
    }

    std::string logText() const { return textoLog(raiz.path()); }

    service::test::TempRoot raiz;
    standin::CloudStandin standin;
    std::optional<app::Aplicacao> app;
    std::optional<int> fim;
    int fins = 0;  // the process ends asked for, over every program this test created
};

}  // namespace talvery::sync::test
