// The clean-database backup: an error status fails clearly; what lies at its paths is replaced,
// never followed, in a folder of root's alone; a real pg_dump served by the stand-in is
// downloaded and restored by pg_restore into a new, readable database.
#include "service/update/clean_database.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text.hpp"
#include "service/como_conta.hpp"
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

// No script is written for root to run: pg_restore itself, each value one argument.
TEST_F(CleanDatabase, TheRestoreIsPgRestoreWithOneArgumentPerValueAndNoPassword) {
    const Paths& paths = h_.dmp.paths();
    EXPECT_EQ(
        argumentosRestauracao(paths, settings, "127.0.0.1", "5433", "posto novo"),
        (std::vector<std::string>{(cluster().binDir() / "pg_restore").string(), "--host=127.0.0.1",
                                  "--port=5433", "--dbname=dbname='posto novo'",
                                  "--username=postgres", arquivoBancoLimpo(paths).string()}));
    // A name that reads as a connection string stays the name of the database.
    EXPECT_EQ(argumentosRestauracao(paths, settings, "h", "1", "a=b host=x o'c\\d")[3],
              "--dbname=dbname='a=b host=x o\\'c\\\\d'");
    for (const std::string& a : argumentosRestauracao(paths, settings, "h", "1", "b")) {
        EXPECT_EQ(a.find(cluster().superuserPassword()), std::string::npos) << a;
    }
}

// What lay at the backup's paths is replaced, never followed; the folder is this user's alone.
TEST_F(CleanDatabase, LinksAtTheBackupsPathsAreReplacedNotFollowed) {
    const std::string backup = "PGDMP the clean database";
    standin.route("GET", kBackupRoute, Reply::text(backup, 200, "application/octet-stream"));
    const Paths& paths = h_.dmp.paths();
    const IscasDoRoot iscas(h_.root.path() / "root");
    fs::create_directories(paths.instala());
    fs::create_symlink(iscas.arquivo(), arquivoBancoLimpo(paths));
    fs::create_symlink(iscas.arquivo(), arquivoBancoLimpo(paths).string() + ".part");

    ASSERT_TRUE(BaixarBancoLimpo(paths, settings, recorder())) << erros.front();
    EXPECT_EQ(iscas.mudancas(), std::vector<std::string>{});
    const Retrato arquivo = retratar(arquivoBancoLimpo(paths));
    EXPECT_TRUE(S_ISREG(arquivo.modo));
    EXPECT_EQ(arquivo.modo & 07777, 0600u);
    EXPECT_EQ(arquivo.conteudo, backup);
    EXPECT_EQ(retratar(paths.instala()).modo & 07777, 0700u);
}

TEST_F(CleanDatabase, AFolderThatIsALinkIsRefusedAndNothingIsWrittenThere) {
    standin.route("GET", kBackupRoute, Reply::text("PGDMP", 200, "application/octet-stream"));
    const Paths& paths = h_.dmp.paths();
    const IscasDoRoot iscas(h_.root.path() / "root");
    fs::create_directories(paths.instala().parent_path());
    fs::create_symlink(iscas.pastaRoot(), paths.instala());

    EXPECT_FALSE(BaixarBancoLimpo(paths, settings, recorder()));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find(paths.instala().string() + ": não é uma pasta"), std::string::npos)
        << erros[0];
    EXPECT_EQ(iscas.mudancas(), std::vector<std::string>{});
    EXPECT_EQ(standin.count("GET", kBackupRoute), 0u);
}

TEST_F(CleanDatabase, AFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    const Paths& paths = h_.dmp.paths();
    fs::create_directories(paths.instala());
    ASSERT_EQ(::chown(paths.instala().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(BaixarBancoLimpo(paths, settings, recorder()));
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("pertence ao usuário 65534"), std::string::npos) << erros[0];
    EXPECT_EQ(standin.count("GET", kBackupRoute), 0u);
}

// The service's account (here nobody) can neither enter the folder nor plant anything in it.
TEST_F(CleanDatabase, TheServicesAccountCannotReachTheBackup) {
    if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
    standin.route("GET", kBackupRoute, Reply::text("PGDMP", 200, "application/octet-stream"));
    const Paths& paths = h_.dmp.paths();
    ASSERT_TRUE(BaixarBancoLimpo(paths, settings, recorder()));
    ASSERT_EQ(::chmod(h_.root.path().c_str(), 0755), 0);
    const IdsConta nobody{65534, 65534};
    EXPECT_EQ(plantarLink(nobody, "/etc/shadow", paths.instala() / "banco_limpo.backup.part"),
              EACCES);
    const std::string backup = arquivoBancoLimpo(paths).string();
    EXPECT_EQ(comoConta(nobody, [&] { return ::unlink(backup.c_str()) == 0 ? 0 : errno; }), EACCES);
    for (const fs::path& pasta : paths.pastasGravaveis()) {
        EXPECT_NE(paths.instala().parent_path(), pasta);
        EXPECT_FALSE(paths.instala().string().starts_with(pasta.string() + "/")) << pasta;
    }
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

    // A name libpq would read as a connection string is restored into that very database.
    const std::string novo = dbname_ + "_novo host=x";
    conn_.exec("CREATE DATABASE " + conn_.escapeIdentifier(novo));
    const ProcessoFilho restore =
        IniciarRestauracao(h_.dmp.paths(), settings, cluster().host(), cluster().port(), novo,
                           cluster().superuserPassword());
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
