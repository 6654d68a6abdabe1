// The version check (local row, then the cloud) and the update: refused downloads leave the
// installed build alone; a verified one is swapped in, the old one kept, the process ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "elf_sample.hpp"
#include "service/update/executable_check.hpp"
#include "support/case_name.hpp"
#include "update_fixture.hpp"

namespace talvery::service::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kVersionRoute = "VERSAO/CONSULTAR";

struct LocalCase {
    const char* versao;
    bool atualiza;
};

class LocalVersion : public UpdateTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(LocalVersion, TheProgramRowAnswersWithoutAskingTheCloud) {
    programRow(std::string(GetParam().versao), std::nullopt, std::nullopt);
    EXPECT_EQ(updater->VerificarAtualizacao(), GetParam().atualiza);
    EXPECT_EQ(standin.count("POST", kVersionRoute), 0u);
    EXPECT_EQ(h_.countStartingWith("VerificarAtualizacao - Versao: 26.04.6.4"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rows, LocalVersion,
                         ::testing::Values(LocalCase{"26.04.6.4", false},
                                           LocalCase{"26.04.6.10", true},
                                           LocalCase{"26.04.6.5", true},
                                           LocalCase{"26.04.7.0", true}, LocalCase{"3.0", false},
                                           LocalCase{"26.04.6.3", false}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.versao);
                         });

struct RemoteCase {
    const char* nome;
    const char* resposta;
    bool atualiza;
};

class RemoteVersion : public UpdateTest, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteVersion, WithoutARowTheCloudVersionDecides) {
    standin.routine("VERSAO", "CONSULTAR", Reply::json(GetParam().resposta));
    EXPECT_EQ(updater->VerificarAtualizacao(), GetParam().atualiza);
    EXPECT_EQ(standin.count("POST", kVersionRoute), 1u);
    EXPECT_EQ(standin.received("POST", kVersionRoute).at(0).body, "{}");
    EXPECT_EQ(h_.countStartingWith("VerificarAtualizacaoRemota3"), 1u);
    EXPECT_TRUE(erros.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RemoteVersion,
    ::testing::Values(
        RemoteCase{"newer", R"({"RET":0,"OBJ":[{"VER_DS_VERSAO_VINTORA":"26.04.7.0"}]})", true},
        RemoteCase{"tenth", R"({"RET":0,"OBJ":[{"VER_DS_VERSAO_VINTORA":"26.04.6.10"}]})", true},
        RemoteCase{"same", R"({"RET":0,"OBJ":[{"VER_DS_VERSAO_VINTORA":"26.04.6.4"}]})", false},
        RemoteCase{"older", R"({"RET":0,"OBJ":[{"VER_DS_VERSAO_VINTORA":"3.0"}]})", false},
        RemoteCase{"emptyObj", R"({"RET":0,"OBJ":[]})", false},
        RemoteCase{"noMember", R"({"RET":0,"OBJ":[{"OUTRO":"1"}]})", false},
        RemoteCase{"noObj", R"({"RET":0})", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(UpdateTest, TheCloudVersionIsLoggedBesideTheLocalOne) {
    standin.routine("VERSAO", "CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"VER_DS_VERSAO_VINTORA":"26.04.7.0"}]})"));
    EXPECT_TRUE(updater->VerificarAtualizacao());
    EXPECT_EQ(h_.countStartingWith("Versao Remota:26.04.7.0"), 1u);
    EXPECT_EQ(h_.countStartingWith("Versao Local:26.04.6.4"), 1u);
}

TEST_F(UpdateTest, AnObjThatIsNotAListRaisesToTheCycle) {
    for (const char* reply : {R"({"RET":0,"OBJ":{"VER_DS_VERSAO_VINTORA":"26.04.7.0"}})",
                              R"({"RET":0,"OBJ":["26.04.7.0"]})"}) {
        standin.routine("VERSAO", "CONSULTAR", Reply::json(reply));
        EXPECT_THROW(updater->VerificarAtualizacao(), Error) << reply;
    }
}

TEST_F(UpdateTest, ARunningExecutableElsewhereIsReportedBeforeAskingTheCloud) {
    standin.routine("VERSAO", "CONSULTAR", Reply::json(R"({"RET":0,"OBJ":[]})"));
    updater->caminhoEmExecucao = [] { return fs::path("/tmp/outro/VintoraWebService.exe"); };
    EXPECT_FALSE(updater->VerificarAtualizacao());
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_TRUE(
        erros[0].starts_with("O Executavel esta no caminho errado:/tmp/outro/VintoraWebService.exe "
                             "o caminho correto é:"));
}

class SelfUpdate : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        writeFile(executavelInstalado(h_.dmp.paths()), oldBuild);
    }

    void serve(const std::string& body, int status = 200) {
        standin.route("GET", kExecutablePath,
                      Reply::text(body, status, "application/octet-stream"));
    }

    void expectNothingSwapped() {
        EXPECT_EQ(readFile(executavelInstalado(h_.dmp.paths())), oldBuild);
        EXPECT_FALSE(fs::exists(executavelBackup(h_.dmp.paths())));
        EXPECT_FALSE(fs::exists(executavelBaixado(h_.dmp.paths())));
        EXPECT_TRUE(apagados.empty());
        EXPECT_FALSE(h_.endedWith.has_value());
    }

    const std::string oldBuild = thisMachineExecutable("old build");
    const std::string newBuild = thisMachineExecutable("new build");
};

struct RefusalCase {
    const char* nome;
    int status;
    bool executavel;   // the served body is an executable for this machine
    bool hashConfere;  // the row's hash is the served body's
    bool semHash;      // the row has no hash
};

class RefusedUpdate : public SelfUpdate, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedUpdate, DeletesTheDownloadAndSwapsNothing) {
    const RefusalCase& c = GetParam();
    const std::string body = c.executavel ? newBuild : "<html>Not the build</html>";
    serve(body, c.status);
    programRow(std::string("26.04.7.0"), std::nullopt,
               c.semHash ? db::Param() : db::Param(c.hashConfere ? sha(body) : sha("other")));
    updater->AtualizarVersao();
    expectNothingSwapped();
    EXPECT_FALSE(fs::exists(executavelParcial(h_.dmp.paths())));
    EXPECT_EQ(h_.countStartingWith("Atualização recusada: "), 1u) << h_.logText();
    if (c.status != 200) {
        EXPECT_NE(h_.logText().find("HTTP " + std::to_string(c.status)), std::string::npos)
            << h_.logText();
    }
    // A refused download is no error of the site: nothing is reported, the process goes on.
    EXPECT_TRUE(erros.empty());
}

INSTANTIATE_TEST_SUITE_P(Downloads, RefusedUpdate,
                         ::testing::Values(RefusalCase{"digestMismatch", 200, true, false, false},
                                           RefusalCase{"noStoredHash", 200, true, false, true},
                                           RefusalCase{"notAnExecutable", 200, false, true, false},
                                           RefusalCase{"notFound", 404, true, true, false},
                                           RefusalCase{"serverError", 500, true, true, false}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(SelfUpdate, AVerifiedBuildIsSwappedInKeepingTheOldAsBackup) {
    serve(newBuild);
    writeFile(executavelBackup(h_.dmp.paths()), "left from an earlier update");
    programRow(std::string("26.04.7.0"), standin.baseUrl() + kExecutablePath,
               db::Param(sha(newBuild)));
    EXPECT_THROW(updater->AtualizarVersao(), ProcessEnded);
    EXPECT_EQ(readFile(executavelInstalado(h_.dmp.paths())), newBuild);
    EXPECT_EQ(readFile(executavelBackup(h_.dmp.paths())), oldBuild);
    EXPECT_EQ(apagados, std::vector<std::string>{"VintoraWebService_BKP.exe"});
    EXPECT_EQ(h_.endedWith, 0);
    EXPECT_FALSE(fs::exists(executavelParcial(h_.dmp.paths())));
    const auto perms = fs::status(executavelInstalado(h_.dmp.paths())).permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);
    EXPECT_TRUE(erros.empty());
}

// After the swap the old build's processes still show the installed name; they are found by
// the file they run, which now is the backup's.
TEST_F(SelfUpdate, TheProcessesOfTheReplacedBuildAreFoundByTheBackupName) {
    const fs::path instalado = executavelInstalado(h_.dmp.paths());
    fs::copy_file("/bin/sleep", instalado, fs::copy_options::overwrite_existing);
    fs::permissions(instalado, fs::perms::owner_all);
    const pid_t antigo = fork();
    ASSERT_GE(antigo, 0);
    if (antigo == 0) {
        execl(instalado.c_str(), "VintoraWebService.exe", "30", static_cast<char*>(nullptr));
        _exit(127);
    }
    // The child runs the installed file once its exe link names it.
    const fs::path exe = "/proc/" + std::to_string(antigo) + "/exe";
    for (int i = 0; i < 500 && fs::read_symlink(exe) != instalado; ++i) usleep(10'000);
    ASSERT_EQ(fs::read_symlink(exe), instalado);

    writeFile(executavelBaixado(h_.dmp.paths()), newBuild);
    ASSERT_TRUE(updater->TrocarExecutavel());
    const int terminados = TerminarProcessosPorNome(kProcessoBackup);

    int status = 0;
    if (terminados == 0) kill(antigo, SIGKILL);
    ASSERT_EQ(waitpid(antigo, &status, 0), antigo);
    EXPECT_EQ(terminados, 1);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(readFile(instalado), newBuild);
}

TEST_F(SelfUpdate, WithoutALinkTheDefaultAddressIsUsed) {
    serve(newBuild);
    programRow(std::string("26.04.7.0"), std::nullopt, db::Param(sha(newBuild)));
    EXPECT_THROW(updater->AtualizarVersao(), ProcessEnded);
    EXPECT_EQ(standin.count("GET", kExecutablePath), 1u);
    EXPECT_EQ(readFile(executavelInstalado(h_.dmp.paths())), newBuild);
}

TEST_F(SelfUpdate, AnUpperCaseStoredDigestStillMatches) {
    serve(newBuild);
    std::string upper = sha(newBuild);
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    programRow(std::string("26.04.7.0"), std::nullopt, db::Param(upper));
    EXPECT_THROW(updater->AtualizarVersao(), ProcessEnded);
}

constexpr const char* kMsgNaoPublicada =
    "Atualização recusada: a linha de VintoraWebService em sistema_versao não é a que a nuvem "
    "publicou para este serviço";
constexpr const char* kOutroCaminho = "downloads/outro.exe";

struct TamperCase {
    const char* nome;
    // What the site did to the published row, on the test's own connection; $1, where used,
    // is another link serving another build and $2 that build's digest.
    const char* alteracao;
    bool semCopia;  // the service's copy is gone instead
};

class TamperedRow : public SelfUpdate, public ::testing::WithParamInterface<TamperCase> {
  protected:
    void publicar() {
        conn_.exec("DELETE FROM sistema_versao");
        programRow(std::string("26.04.7.0"), standin.baseUrl() + kExecutablePath,
                   db::Param(sha(newBuild)));
    }
    const std::string otherBuild = thisMachineExecutable("a build nobody published");
};

TEST_P(TamperedRow, InstallsNothingIsLoggedOnceAndThePublishedRowInstallsAgain) {
    const TamperCase& c = GetParam();
    serve(newBuild);
    standin.route("GET", kOutroCaminho, Reply::text(otherBuild, 200, "application/octet-stream"));
    publicar();
    if (c.semCopia) {
        fs::remove(arquivoVersoesPublicadas(h_.dmp.paths()));
    } else {
        const std::string sql = c.alteracao;
        if (sql.find("$1") != std::string::npos) {
            conn_.exec(sql, {standin.baseUrl() + kOutroCaminho, sha(otherBuild)});
        } else {
            conn_.exec(sql);
        }
    }

    // Three tries, the last after a restart: refused each time, logged the first time only.
    updater->AtualizarVersao();
    updater->AtualizarVersao();
    recriarAtualizador();
    updater->AtualizarVersao();

    expectNothingSwapped();
    EXPECT_EQ(standin.count("GET", kExecutablePath), 0u);
    EXPECT_EQ(standin.count("GET", kOutroCaminho), 0u);
    EXPECT_EQ(h_.countStartingWith(kMsgNaoPublicada), 1u) << h_.logText();
    EXPECT_TRUE(erros.empty());

    publicar();
    EXPECT_THROW(updater->AtualizarVersao(), ProcessEnded);
    EXPECT_EQ(readFile(executavelInstalado(h_.dmp.paths())), newBuild);
    EXPECT_EQ(h_.countStartingWith(kMsgNaoPublicada), 1u) << h_.logText();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TamperedRow,
    ::testing::Values(
        TamperCase{"anotherLinkAndItsDigest",
                   "UPDATE sistema_versao SET siv_ds_link = $1, siv_ds_hash = $2", false},
        TamperCase{"anotherDigest",
                   "UPDATE sistema_versao SET siv_ds_hash = $2 WHERE siv_ds_link <> $1", false},
        TamperCase{"anotherVersion", "UPDATE sistema_versao SET siv_ds_versao = '99.0'", false},
        TamperCase{"rowDeleted", "DELETE FROM sistema_versao", false},
        TamperCase{"noCopyKept", nullptr, true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(SelfUpdate, TheTemporaryFolderIsCreatedPrivateBeforeTheDownload) {
    serve(newBuild);
    fs::remove_all(h_.dmp.paths().tmp());
    programRow(std::string("26.04.7.0"), std::nullopt, db::Param(sha(newBuild)));
    EXPECT_THROW(updater->AtualizarVersao(), ProcessEnded);
    EXPECT_EQ(readFile(executavelInstalado(h_.dmp.paths())), newBuild);
    EXPECT_EQ(fs::status(h_.dmp.paths().tmp()).permissions(), fs::perms::owner_all);
}

struct DownloadRefusalCase {
    const char* nome;
    bool httpLocal;      // the local-test setting
    std::size_t folga;   // the cap, in bytes short of the build's size (0: the default cap)
    const char* motivo;  // in the refusal line
};

class RefusedDownload : public SelfUpdate,
                        public ::testing::WithParamInterface<DownloadRefusalCase> {};

TEST_P(RefusedDownload, ThePublishedBuildIsNotFetchedWhole) {
    const DownloadRefusalCase& c = GetParam();
    serve(newBuild);
    settings.download.permitirHttpLocal = c.httpLocal;
    if (c.folga > 0) settings.download.limiteBytes = newBuild.size() - c.folga;
    recriarAtualizador();
    programRow(std::string("26.04.7.0"), std::nullopt, db::Param(sha(newBuild)));

    updater->AtualizarVersao();

    expectNothingSwapped();
    EXPECT_FALSE(fs::exists(executavelParcial(h_.dmp.paths())));
    EXPECT_EQ(h_.countStartingWith(std::string("Atualização recusada: Falha ao baixar ") +
                                   settings.urlExecutavelPadrao + ": " + c.motivo),
              1u)
        << h_.logText();
    EXPECT_EQ(standin.count("GET", kExecutablePath), c.httpLocal ? 1u : 0u);
    EXPECT_TRUE(erros.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Downloads, RefusedDownload,
    ::testing::Values(DownloadRefusalCase{"httpLink", false, 0, "só endereços https"},
                      DownloadRefusalCase{"overTheCap", true, 1, "o arquivo passa de"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(UpdateTest, BuscarVersaoSistemaReadsEachKindAndDefaultsWithoutARow) {
    EXPECT_EQ(BuscarVersaoSistema(h_.dmp.Conect, "VintoraWebService", TipoVersao::Obrigatoria),
              ValorVersao(false));
    EXPECT_EQ(BuscarVersaoSistema(h_.dmp.Conect, "VintoraWebService", TipoVersao::Versao),
              ValorVersao(std::string()));
    conn_.exec(
        "INSERT INTO sistema_versao (siv_ds_referencia, siv_ds_versao, siv_ds_link,"
        " siv_bl_obrigatoria) VALUES ('O''Brien', '1.2', 'http://x/y', true)");
    EXPECT_EQ(BuscarVersaoSistema(h_.dmp.Conect, "O'Brien", TipoVersao::Versao),
              ValorVersao(std::string("1.2")));
    EXPECT_EQ(BuscarVersaoSistema(h_.dmp.Conect, "O'Brien", TipoVersao::Link),
              ValorVersao(std::string("http://x/y")));
    EXPECT_EQ(BuscarVersaoSistema(h_.dmp.Conect, "O'Brien", TipoVersao::Obrigatoria),
              ValorVersao(true));
}

}  // namespace
}  // namespace talvery::service::test
