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
        updater = std::make_unique<AtualizadorVersao>(
            h_.dmp, pjDados, [this](const std::string& m) { erros.push_back(m); }, settings);
        updater->caminhoEmExecucao = [this] { return executavelInstalado(h_.dmp.paths()); };
        updater->apagaProcessos = [this](std::string_view n) { apagados.emplace_back(n); };
    }

    void programRow(const db::Param& versao, const db::Param& link, const db::Param& hash) {
        conn_.exec(
            "INSERT INTO sistema_versao (siv_ds_referencia, siv_ds_versao, siv_ds_link,"
            " siv_ds_hash) VALUES ('VintoraWebService', $1, $2, $3)",
            {versao, link, hash});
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
