// The service page: which buttons the service state enables, and what each button asks of
// systemctl.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "configurator_fixture.hpp"
#include "service/como_conta.hpp"
#include "service/connections.hpp"
#include "service/settings.hpp"
#include "service/update/self_update.hpp"

namespace talvery::service::test {
namespace {

namespace fs = std::filesystem;

struct StateCase {
    const char* nome;
    const char* loadState;
    const char* activeState;
    Botoes botoes;
    const char* status;
};

class ServiceState : public ::testing::TestWithParam<StateCase> {};

TEST_P(ServiceState, EnablesTheButtonsOfThatState) {
    ConfiguratorHarness h;
    h.runner.loadState = GetParam().loadState;
    h.runner.activeState = GetParam().activeState;
    ConfiguradorController c(h.ambiente);
    c.AbrirServico();
    EXPECT_EQ(c.botoes(), GetParam().botoes);
    EXPECT_EQ(c.status(), GetParam().status);
    ASSERT_EQ(h.runner.commands.size(), 1u);
    EXPECT_EQ(
        h.runner.commands[0],
        (std::vector<std::string>{"systemctl", "show", "--property=LoadState",
                                  "--property=ActiveState", "--value", "srvVintoraWeb.service"}));
}

INSTANTIATE_TEST_SUITE_P(
    States, ServiceState,
    ::testing::Values(StateCase{"missing", "not-found", "inactive",
                                Botoes{true, false, false, false, true}, ""},
                      StateCase{"stopped", "loaded", "inactive",
                                Botoes{false, true, true, false, true}, "Serviço Parado"},
                      StateCase{"running", "loaded", "active",
                                Botoes{false, false, false, true, false}, "Serviço em Execução"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ServiceButtons, WithoutAServiceManagerTheWindowAsksForAdministratorAndEnds) {
    ConfiguratorHarness h;
    h.runner.showCode = -1;
    ConfiguradorController c(h.ambiente);
    c.AbrirServico();
    ASSERT_EQ(h.mensagens.size(), 1u);
    EXPECT_NE(h.mensagens[0].find("\nFavor executar como Administrador"), std::string::npos);
    EXPECT_TRUE(c.fimPedido());
}

TEST(ServiceButtons, InstallWritesTheUnitAndEnablesIt) {
    ConfiguratorHarness h;
    writeFile(executavelInstalado(h.ambiente.paths), "exe");
    ConfiguradorController c(h.ambiente);
    h.runner.loadState = "not-found";
    c.AbrirServico();
    h.runner.loadState = "loaded";
    c.Instalar();
    EXPECT_EQ(h.runner.actions(),
              (std::vector<std::string>{"systemctl daemon-reload",
                                        "systemctl enable srvVintoraWeb.service"}));
    std::ifstream unit(h.root.path() / "systemd" / "srvVintoraWeb.service");
    std::string text((std::istreambuf_iterator<char>(unit)), {});
    EXPECT_EQ(text, textoUnidadeSystemd(h.ambiente.paths, h.ambiente.contaServico));
    EXPECT_TRUE(c.servicoInstalado());
    EXPECT_EQ(c.botoes(), (Botoes{false, true, true, false, true}));
}

// A system account made for the test by the real account tools, and removed with it.
class ServiceAccount : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "creating a system account needs root";
        ASSERT_FALSE(idsUsuario(conta)) << conta << " already exists";
        h.ambiente.contaServico = conta;
        h.runner.reais = {"groupadd", "useradd"};
    }

    ContaDescartavel descartavel;
    const std::string conta = descartavel.nome();
    ConfiguratorHarness h;
};

TEST_F(ServiceAccount, InstallCreatesTheAccountAndGivesItTheServicesFoldersAndSettings) {
    const Paths& paths = h.ambiente.paths;
    writeFile(executavelInstalado(paths), "exe");
    writeFile(paths.log() / "Vintora" / "2026" / "LogVintoraWeb20264609.txt", "linha\r\n");
    writeFile(paths.instala() / "banco_limpo.backup", "PGDMP");
    // A list written before, open to every user: the install brings it to the rule.
    writeFile(connectionListFile(paths), "POSTGRES:127.0.0.1:5432:posto\r\n");
    fs::permissions(connectionListFile(paths), fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::others_read);
    writeFile(settingsFile(paths), "[SERVIDOR]\nURL=https://nuvem.example/\n");
    InstallSettings settings;
    settings.set(kDbPasswordSeedKey, "semente");
    settings.save(InstallSettings::defaultFile(paths));
    ConfiguradorController c(h.ambiente);
    h.runner.loadState = "loaded";

    c.Instalar();

    ASSERT_TRUE(h.mensagens.empty()) << h.mensagens.front();
    const std::vector<std::string> acoes = h.runner.actions();
    ASSERT_EQ(acoes.size(), 4u);
    EXPECT_EQ(acoes[0], "groupadd --system " + conta);
    EXPECT_EQ(acoes[1], "useradd --system --gid " + conta +
                            " --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin"
                            " --comment VintoraWebService " +
                            conta);
    EXPECT_EQ(acoes[3], "systemctl enable srvVintoraWeb.service");
    const passwd* p = ::getpwnam(conta.c_str());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p->pw_shell), "/usr/sbin/nologin");
    EXPECT_FALSE(fs::exists(p->pw_dir));
    const IdsConta ids{p->pw_uid, *idGrupo(conta)};
    EXPECT_EQ(p->pw_gid, ids.gid);

    // Everything the service writes belongs to it; the files it reads stay root's, readable by
    // its group; the clean backup root restores stays root's alone.
    const auto dono = [&](const fs::path& f) {
        struct stat st {};
        return ::lstat(f.c_str(), &st) == 0 && st.st_uid == ids.uid && st.st_gid == ids.gid;
    };
    const auto doRootParaOGrupo = [&](const fs::path& f) {
        struct stat st {};
        return ::lstat(f.c_str(), &st) == 0 && st.st_uid == 0 && st.st_gid == ids.gid &&
               (st.st_mode & 07777) == 0640;
    };
    for (const fs::path& pasta : paths.pastasGravaveis()) {
        EXPECT_TRUE(dono(pasta)) << pasta;
        for (const auto& e : fs::recursive_directory_iterator(pasta)) {
            EXPECT_TRUE(dono(e.path())) << e.path();
        }
    }
    EXPECT_TRUE(dono(executavelInstalado(paths)));
    EXPECT_TRUE(dono(paths.tmp()));
    for (const fs::path& f :
         {connectionListFile(paths), settingsFile(paths), InstallSettings::defaultFile(paths)}) {
        EXPECT_TRUE(doRootParaOGrupo(f)) << f;
    }
    struct stat instala {};
    ASSERT_EQ(::lstat(paths.instala().c_str(), &instala), 0);
    EXPECT_EQ(instala.st_uid, 0u);
    EXPECT_EQ(retratar(paths.instala() / "banco_limpo.backup").dono, 0u);
    EXPECT_EQ(fs::status(paths.estado()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(paths.tmp()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(paths.log()).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // The service, running as the account, reads its settings and its connection list.
    ASSERT_EQ(::chmod(h.root.path().c_str(), 0755), 0);
    const fs::path arquivo = InstallSettings::defaultFile(paths);
    EXPECT_EQ(
        comoConta(ids,
                  [&] {
                      try {
                          const bool lidos =
                              InstallSettings::load(arquivo, conta).find(kDbPasswordSeedKey) ==
                                  "semente" &&
                              CarregarCaminhosDoServico(paths, conta).size() == 1;
                          return lidos ? 0 : 1;
                      } catch (const std::exception&) {
                          return 2;
                      }
                  }),
        0);

    std::ifstream unit(h.root.path() / "systemd" / "srvVintoraWeb.service");
    const std::string text((std::istreambuf_iterator<char>(unit)), {});
    EXPECT_NE(text.find("\nUser=" + conta + "\nGroup=" + conta + "\n"), std::string::npos);

    // An account that exists already is used as it is.
    h.runner.commands.clear();
    c.Instalar();
    EXPECT_EQ(h.runner.actions(),
              (std::vector<std::string>{"systemctl daemon-reload",
                                        "systemctl enable srvVintoraWeb.service"}));
}

TEST(ServiceButtons, AnAccountThatCannotBeMadeIsReportedAndNoUnitIsWritten) {
    ConfiguratorHarness h;
    h.ambiente.contaServico = "tlv-conta-que-nao-existe";
    writeFile(executavelInstalado(h.ambiente.paths), "exe");
    ConfiguradorController c(h.ambiente);
    c.Instalar();
    ASSERT_EQ(h.mensagens.size(), 1u);
    EXPECT_TRUE(h.mensagens[0].starts_with(
        "Não foi possível preparar o usuário tlv-conta-que-nao-existe do serviço"))
        << h.mensagens[0];
    EXPECT_FALSE(fs::exists(h.root.path() / "systemd" / "srvVintoraWeb.service"));
    EXPECT_EQ(h.runner.actions(),
              (std::vector<std::string>{
                  "groupadd --system tlv-conta-que-nao-existe",
                  "useradd --system --gid tlv-conta-que-nao-existe --no-create-home --home-dir "
                  "/nonexistent --shell /usr/sbin/nologin --comment VintoraWebService "
                  "tlv-conta-que-nao-existe"}));
}

TEST(ServiceButtons, InstallWithoutTheExecutableOnlyTellsWhereItShouldBe) {
    ConfiguratorHarness h;
    ConfiguradorController c(h.ambiente);
    c.Instalar();
    EXPECT_TRUE(h.runner.actions().empty());
    ASSERT_EQ(h.mensagens.size(), 1u);
    EXPECT_EQ(h.mensagens[0], "Executavel não esta no caminho/nome padrão.\n" +
                                  executavelInstalado(h.ambiente.paths).string());
    EXPECT_FALSE(fs::exists(h.root.path() / "systemd" / "srvVintoraWeb.service"));
}

TEST(ServiceButtons, UninstallDisablesAndRemovesTheUnit) {
    ConfiguratorHarness h;
    writeFile(executavelInstalado(h.ambiente.paths), "exe");
    writeFile(h.root.path() / "systemd" / "srvVintoraWeb.service", "[Unit]\n");
    h.runner.loadState = "loaded";
    ConfiguradorController c(h.ambiente);
    c.AbrirServico();
    c.Desinstalar();
    EXPECT_EQ(h.runner.actions(),
              (std::vector<std::string>{"systemctl disable srvVintoraWeb.service",
                                        "systemctl daemon-reload"}));
    EXPECT_FALSE(fs::exists(h.root.path() / "systemd" / "srvVintoraWeb.service"));
    EXPECT_FALSE(c.servicoInstalado());
}

struct StartStopCase {
    const char* nome;
    bool start;
    int code;                          // systemctl's answer to the request
    std::vector<std::string> estados;  // ActiveState readings while polling
    const char* status;
    bool startado;
};

class StartStop : public ::testing::TestWithParam<StartStopCase> {};

TEST_P(StartStop, PollsTheStateAndReportsTheOutcome) {
    const StartStopCase& p = GetParam();
    ConfiguratorHarness h;
    h.runner.loadState = "loaded";
    h.runner.activeState = p.start ? "inactive" : "active";
    ConfiguradorController c(h.ambiente);
    c.AbrirServico();
    h.runner.answers[p.start ? "start" : "stop"] = {p.code, ""};
    h.runner.activeSequence.assign(p.estados.begin(), p.estados.end());
    if (p.start) {
        c.Iniciar();
    } else {
        c.Parar();
    }
    EXPECT_EQ(h.runner.actions(),
              std::vector<std::string>{std::string("systemctl ") + (p.start ? "start" : "stop") +
                                       " --no-block srvVintoraWeb.service"});
    EXPECT_EQ(c.status(), p.status);
    EXPECT_EQ(c.servicoStartado(), p.startado);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, StartStop,
    ::testing::Values(
        StartStopCase{"startReachesRunning",
                      true,
                      0,
                      {"activating", "activating", "active"},
                      "Serviço em Execução",
                      true},
        StartStopCase{
            "startFails", true, 0, {"activating", "failed"}, "Falha ao iniciar serviço", false},
        StartStopCase{"startRefused", true, 1, {}, "Falha ao iniciar serviço", false},
        StartStopCase{
            "stopReachesStopped", false, 0, {"deactivating", "inactive"}, "Serviço Parado", false},
        StartStopCase{"stopStuck", false, 0, {"active"}, "Erro ao parar serviço", true},
        StartStopCase{"stopRefused", false, 1, {}, "Falha ao parar serviço", true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(ServiceButtons, WhileStartingADotIsAddedPerPoll) {
    ConfiguratorHarness h;
    h.runner.loadState = "loaded";
    h.runner.activeSequence = {"activating", "activating", "failed"};
    ConfiguradorController c(h.ambiente);
    c.Iniciar();
    EXPECT_EQ(h.waits, (std::vector<int>{1000, 1000, 1000}));
}

TEST(ServicePages, ButtonsSwitchPagesAndF3ReadsTheServiceAgain) {
    ConfiguratorHarness h;
    ConfiguradorController c(h.ambiente);
    EXPECT_EQ(c.pagina(), Pagina::Conexoes);
    c.Configurar();
    EXPECT_EQ(c.pagina(), Pagina::Servico);
    c.ConfiguraConexao();
    EXPECT_EQ(c.pagina(), Pagina::Conexoes);
    c.Configurar();
    c.ConfigurarServicoF3();
    EXPECT_EQ(c.pagina(), Pagina::Conexoes);
    EXPECT_EQ(h.runner.commands.size(), 1u);
}

TEST(LogView, ShowsTheCurrentHourlyFileOnlyOnTheServicePageWhenTicked) {
    ConfiguratorHarness h;
    ConfiguradorController c(h.ambiente);
    Log log(h.ambiente.paths);
    log.logRetorno("linha do serviço");
    c.setAtualizarLog(true);
    EXPECT_FALSE(c.TickLog());
    c.Configurar();
    EXPECT_TRUE(c.TickLog());
    EXPECT_NE(c.textoLog().find("linha do serviço"), std::string::npos);
    c.setAtualizarLog(false);
    log.logRetorno("outra");
    EXPECT_FALSE(c.TickLog());
}

}  // namespace
}  // namespace talvery::service::test
