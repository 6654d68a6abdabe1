// A per-test database with the `sistema_versao` table, a main data module connected to it,
// a cloud client and packet component pointed at a fresh stand-in, and the updater over them.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/cloud/json_connection.hpp"
#include "framework/cloud/json_pacote.hpp"
#include "service/service_fixture.hpp"
#include "service/update/executable_check.hpp"
#include "service/update/self_update.hpp"
#include "standin/cloud_standin.hpp"
#include "support/database_test.hpp"

namespace talvery::service::test {

using standin::Reply;

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

class UpdateTest : public talvery::test::DatabaseTest {
  protected:
    static constexpr const char* kExecutablePath = "downloads/VintoraWebService.exe";

    void SetUp() override {
        DatabaseTest::SetUp();
        conn_.exec(
            "CREATE TABLE public.sistema_versao (siv_cd_sistema_versao serial PRIMARY KEY,"
            " siv_ds_referencia varchar(100), siv_ds_versao varchar(15),"
            " siv_ds_link varchar(250), siv_bl_obrigatoria boolean DEFAULT false,"
            " siv_ds_hash varchar(200))");
        h_.dmp.Conect = db::Connection(params_);
        std::filesystem::create_directories(h_.dmp.paths().tmp());
        std::filesystem::create_directories(h_.dmp.paths().web());
        cloud.Servidor = standin.baseUrl();
        cloud.Local = standin.baseUrl();
        cloud.PermitirHttp = true;  // the stand-in speaks http
        cloud.sleeper = [](std::chrono::milliseconds) {};
        pjDados.JsonConnection = &cloud;
        settings.urlExecutavelPadrao = standin.baseUrl() + kExecutablePath;
        // The stand-in serves plain http on 127.0.0.1.
        settings.download.permitirHttpLocal = true;
        recriarAtualizador();
    }

    // A new updater over the current `settings`, as a new start of the service builds it.
    void recriarAtualizador() {
        updater = std::make_unique<AtualizadorVersao>(
            h_.dmp, pjDados, [this](const std::string& m) { erros.push_back(m); }, settings);
        updater->caminhoEmExecucao = [this] { return executavelInstalado(h_.dmp.paths()); };
        updater->apagaProcessos = [this](std::string_view n) { apagados.emplace_back(n); };
    }

    // The SHA-256 the cloud would publish for `contents`.
    std::string sha(const std::string& contents) {
        writeFile(h_.root.path() / "sample", contents);
        return *digestArquivo(h_.root.path() / "sample");
    }

    // The program's row as the cloud published it: written to the table, and kept as the
    // service's copy of the published list, as the versions step does.
    void programRow(const db::Param& versao, const db::Param& link, const db::Param& hash) {
        conn_.exec(
            "INSERT INTO sistema_versao (siv_ds_referencia, siv_ds_versao, siv_ds_link,"
            " siv_ds_hash) VALUES ('VintoraWebService', $1, $2, $3)",
            {versao, link, hash});
        gravarVersoesPublicadas(h_.dmp.paths(), {*LinhaPrograma(conn_)});
    }

    ServiceHarness h_;
    standin::CloudStandin standin;
    cloud::TJsonConnection cloud;
    cloud::TPacoteJson pjDados{"pjDados"};
    UpdateSettings settings;
    std::unique_ptr<AtualizadorVersao> updater;
    std::vector<std::string> erros;
    std::vector<std::string> apagados;
};

}  // namespace talvery::service::test
