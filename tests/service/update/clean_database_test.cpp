// The clean-database backup: an error status fails clearly; a real pg_dump served by the
// stand-in is downloaded and restored by the restore script into a new, readable database.
#include "service/update/clean_database.hpp"

#include <gtest/gtest.h>

#include "core/text.hpp"
#include "support/case_name.hpp"
#include "update_fixture.hpp"

namespace talvery::service::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kBackupRoute = "PDV/Extras/Postgres/banco_limpo.backup";

class CleanDatabase : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        settings.urlBancoLimpo = standin.baseUrl() + kBackupRoute;
        settings.pgBinDir = cluster().binDir();
    }

    ReportarErro recorder() {
        return [this](const std::string& m) { erros.push_back(m); };
    }

    void expectNoFile() {
        EXPECT_FALSE(fs::exists(arquivoBancoLimpo(h_.dmp.paths())));
        EXPECT_FALSE(fs::exists(arquivoBancoLimpo(h_.dmp.paths()).string() + ".part"));
    }
};

TEST_F(CleanDatabase, WithADigestSetOnlyThatBackupIsKept) {
    const std::string backup = "PGDMP the clean database";
    standin.route("GET", kBackupRoute, Reply::text(backup, 200, "application/octet-stream"));

    settings.hashBancoLimpo = sha("another backup");
    EXPECT_FALSE(BaixarBancoLimpo(h_.dmp.paths(), settings, recorder()));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_TRUE(erros[0].starts_with("HashBancoLimpoErrorErro: ")) << erros[0];
    EXPECT_NE(erros[0].find("o hash do arquivo baixado não confere"), std::string::npos);
    expectNoFile();

    settings.hashBancoLimpo = text::upperAscii(sha(backup));
    EXPECT_TRUE(BaixarBancoLimpo(h_.dmp.paths(), settings, recorder()));
    EXPECT_EQ(readFile(arquivoBancoLimpo(h_.dmp.paths())), backup);
    EXPECT_EQ(erros.size(), 1u);
}

TEST_F(CleanDatabase, AnHttpAddressIsRefusedWithoutTheLocalTestSetting) {
    standin.route("GET", kBackupRoute, Reply::text("PGDMP", 200, "application/octet-stream"));
    settings.download.permitirHttpLocal = false;
    EXPECT_FALSE(BaixarBancoLimpo(h_.dmp.paths(), settings, recorder()));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_TRUE(erros[0].starts_with("DownloadRefusedErrorErro: ")) << erros[0];
    EXPECT_NE(erros[0].find("só endereços https"), std::string::npos) << erros[0];
    EXPECT_EQ(standin.count("GET", kBackupRoute), 0u);
    expectNoFile();
}

class CleanDatabaseStatus : public CleanDatabase, public ::testing::WithParamInterface<int> {};

TEST_P(CleanDatabaseStatus, AnErrorStatusIsReportedAndLeavesNoFile) {
    standin.route("GET", kBackupRoute, Reply::text("<html>erro</html>", GetParam()));
    EXPECT_FALSE(BaixarBancoLimpo(h_.dmp.paths(), settings, recorder()));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_TRUE(erros[0].starts_with("DownloadStatusErrorErro: ")) << erros[0];
    EXPECT_NE(erros[0].find("HTTP " + std::to_string(GetParam())), std::string::npos);
    expectNoFile();
}

INSTANTIATE_TEST_SUITE_P(Statuses, CleanDatabaseStatus, ::testing::Values(404, 500, 503),
                         talvery::test::valueName<int>);

TEST_F(CleanDatabase, TheScriptTakesItsThreeArgumentsAndNoPassword) {
    const std::string text = textoScriptRestauracao(h_.dmp.paths(), settings);
    EXPECT_TRUE(text.starts_with("#!/bin/sh\n"));
    EXPECT_NE(text.find("--host \"$1\" --port \"$2\" --dbname \"$3\" --username postgres"),
              std::string::npos);
    EXPECT_NE(text.find(arquivoBancoLimpo(h_.dmp.paths()).string()), std::string::npos);
    EXPECT_EQ(text.find(cluster().superuserPassword()), std::string::npos);
    EXPECT_EQ(text.find("PGPASSWORD="), std::string::npos);
}

TEST_F(CleanDatabase, ADumpServedByTheCloudIsRestoredIntoANewDatabase) {
    conn_.exec("CREATE TABLE produto (id integer PRIMARY KEY, nome text)");
    conn_.exec("INSERT INTO produto VALUES (1, 'Gasolina comum'), (2, 'Diesel S10')");
    const fs::path dump = h_.root.path() / "dump.backup";
    const ProcessoFilho pgDump = iniciarProcesso(
        {(cluster().binDir() / "pg_dump").string(), "-Fc", "--host", cluster().host(), "--port",
         cluster().port(), "--username", "postgres", "--file", dump.string(), dbname_},
        {{"PGPASSWORD", cluster().superuserPassword()}}, true);
    ASSERT_EQ(aguardarProcesso(pgDump), 0);
    standin.route("GET", kBackupRoute,
                  Reply::text(readFile(dump), 200, "application/octet-stream"));

    ASSERT_TRUE(BaixarBancoLimpo(h_.dmp.paths(), settings, recorder()));
    EXPECT_EQ(readFile(arquivoBancoLimpo(h_.dmp.paths())), readFile(dump));
    CriarBatRestauracao(h_.dmp.paths(), settings);

    const std::string novo = dbname_ + "_novo";
    conn_.exec("CREATE DATABASE " + conn_.escapeIdentifier(novo));
    const ProcessoFilho restore = IniciarRestauracao(
        h_.dmp.paths(), cluster().host(), cluster().port(), novo, cluster().superuserPassword());
    ASSERT_TRUE(restore.iniciado());
    ASSERT_EQ(aguardarProcesso(restore), 0);

    db::Connection restored(cluster().params(novo));
    const db::Result r = restored.exec("SELECT nome FROM produto ORDER BY id");
    ASSERT_EQ(r.rows(), 2);
    EXPECT_EQ(r.getText(0, 0), "Gasolina comum");
    EXPECT_EQ(r.getText(1, 0), "Diesel S10");
    EXPECT_TRUE(erros.empty());
}

}  // namespace
}  // namespace talvery::service::test
