// The installed program beside the configurator: the install makes the account, the program
// runs as it from its installed path. The configurator, run as root in an hour, leaves that
// hour's log to the service; a start refused for the installation's own files ends non-zero
// with its line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "service/como_conta.hpp"
#include "service/configurator/configurator_fixture.hpp"
#include "service/connections.hpp"
#include "service/settings.hpp"
#include "service/update/self_update.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;
using namespace talvery::service;
using namespace talvery::service::test;

// Every line of the log files below `pasta`, all hours together.
std::string textoDe(const fs::path& pasta) {
    std::string texto;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(pasta, ec)) {
        if (e.is_regular_file()) texto += retratar(e.path()).conteudo;
    }
    return texto;
}

// The entries below `pasta` (itself included) that do not belong to `uid`.
std::vector<std::string> deOutros(const fs::path& pasta, uid_t uid) {
    std::vector<std::string> out;
    if (retratar(pasta).dono != uid) out.push_back(pasta.string());
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(pasta, ec)) {
        if (retratar(e.path()).dono != uid) out.push_back(e.path().string());
    }
    return out;
}

class ServicoInstalado : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "an account and running as it need root";
        ASSERT_FALSE(idsUsuario(conta.nome())) << conta.nome() << " already exists";
        h.ambiente.contaServico = conta.nome();
        h.runner.reais = {"groupadd", "useradd"};
        h.runner.loadState = "loaded";
        // The account reaches the installed program and its folders through the test's root.
        ASSERT_EQ(::chmod(h.root.path().c_str(), 0755), 0);
        fs::create_directories(paths().web());
        fs::copy_file(TALVERY_SYNC_EXE, executavelInstalado(paths()));
        // No database: the cycle has no line to run, so it ends at once.
        writeConnectionList(paths(), "");
        writeFile(settingsFile(paths()), "[SERVIDOR]\nURL=http://127.0.0.1:1/\nSERVICO=LOCAL\n");
        InstallSettings settings;
        settings.set(kDbPasswordSeedKey, "Ab3dE5gH7jK9mN1pQ3sT5vW7yZ9bC1");
        settings.set(kDbPasswordKeyKey, "chave");
        settings.set(kDbFallbackPasswordKey, "reserva");
        settings.set(kChaveSalIntegridadeAbastecimento, "sal");
        settings.save(InstallSettings::defaultFile(paths()));
        ConfiguradorController(h.ambiente).Instalar();
        ASSERT_TRUE(h.mensagens.empty()) << h.mensagens.front();
        ids = conta.ids();
    }

    const Paths& paths() const { return h.ambiente.paths; }

    // One cycle of the installed program, in service mode, as the service manager starts it
    // but for the cycle limit.
    int servicoComoConta(std::string& erro) {
        return executarComoConta(ids,
                                 {executavelInstalado(paths()).string(), "--raiz",
                                  h.root.path().string(), "--ciclos", "1"},
                                 erro);
    }

    // The configurator's start-up as main builds it, one line of its own, and its end.
    void configuradorRoda() {
        Aplicacao configurador(h.root.path(), ProcessEnd([](int) {}), host::ModoInicio::config,
                               conta.nome());
        EXPECT_EQ(configurador.recusaDoInicio(host::ModoInicio::config), std::nullopt);
        configurador.dmp().logRetorno("Configurador aberto");
    }

    ContaDescartavel conta;
    ConfiguratorHarness h;
    IdsConta ids{};
};

TEST_F(ServicoInstalado, AfterTheConfiguratorRanInAnHourTheServiceAsItsAccountWritesThatHoursLog) {
    configuradorRoda();
    // The configurator's line is in its own log, root's; none of the service's log is root's.
    EXPECT_NE(textoDe(paths().logConfigurador()).find("Configurador aberto"), std::string::npos);
    EXPECT_EQ(deOutros(paths().logConfigurador(), 0), std::vector<std::string>{});
    EXPECT_EQ(deOutros(paths().log(), ids.uid), std::vector<std::string>{});

    std::string erro;
    ASSERT_EQ(servicoComoConta(erro), 0) << erro;
    const std::string texto = textoDe(paths().log());
    EXPECT_NE(texto.find("ServicoThread Execute"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Fim Volta Para a Thread"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Configurador aberto"), std::string::npos);
    // The day folders the service made, and its hour's file, are its own.
    const Retrato hora = retratar(Log(paths()).NomeArquivoLog());
    EXPECT_EQ(hora.dono, ids.uid);
    EXPECT_EQ(deOutros(paths().log(), ids.uid), std::vector<std::string>{});
}

// Before, the configurator made the service's log tree through whatever the account had put
// there: a link to a root folder made root create folders and files in it.
TEST_F(ServicoInstalado, TheConfiguratorFollowsNoLinkTheAccountPlantedInTheServicesLog) {
    const IscasDoRoot iscas(h.root.path() / "root");
    ASSERT_EQ(plantarLink(ids, iscas.pastaRoot(), paths().log() / "Vintora"), 0);
    configuradorRoda();
    EXPECT_EQ(iscas.mudancas(), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_symlink(paths().log() / "Vintora"));
}

struct RecusaCase {
    const char* nome;
    // Loosens or hands over one of the installation's files.
    void (*estragar)(const Paths& paths, IdsConta conta);
    const char* linha;  // what the refusal says after "Início recusado: "
    bool comoRoot;      // the program started by root instead of the account
};

class InicioRecusado : public ServicoInstalado, public ::testing::WithParamInterface<RecusaCase> {};

TEST_P(InicioRecusado, EndsTheProcessNonZeroWithItsLine) {
    const RecusaCase& c = GetParam();
    c.estragar(paths(), ids);
    std::string erro;
    const std::vector<std::string> argv = {executavelInstalado(paths()).string(), "--raiz",
                                           h.root.path().string(), "--ciclos", "1"};
    const int codigo =
        c.comoRoot ? executarComoConta(IdsConta{0, 0}, argv, erro) : servicoComoConta(erro);
    EXPECT_EQ(codigo, kSaidaInstalacaoRecusada) << erro;
    const std::string esperado = std::string("Início recusado: ") + c.linha;
    EXPECT_NE(erro.find("talvery-sync: " + esperado), std::string::npos) << erro;
    EXPECT_NE(textoDe(paths().log()).find(esperado), std::string::npos);
    EXPECT_EQ(textoDe(paths().log()).find("ServicoThread Execute"), std::string::npos);
}

void abrirATodos(const fs::path& arquivo) { ASSERT_EQ(::chmod(arquivo.c_str(), 0644), 0); }
void darAConta(const fs::path& arquivo, IdsConta conta) {
    ASSERT_EQ(::chown(arquivo.c_str(), conta.uid, conta.gid), 0);
    ASSERT_EQ(::chmod(arquivo.c_str(), 0600), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Arquivos, InicioRecusado,
    ::testing::Values(
        RecusaCase{"SettingsOpenToEveryone",
                   [](const Paths& p, IdsConta) { abrirATodos(InstallSettings::defaultFile(p)); },
                   "Configuração da instalação ", false},
        RecusaCase{
            "SettingsOfTheAccount",
            [](const Paths& p, IdsConta c) { darAConta(InstallSettings::defaultFile(p), c); },
            "Configuração da instalação ", false},
        RecusaCase{"SettingsMissing",
                   [](const Paths& p, IdsConta) { fs::remove(InstallSettings::defaultFile(p)); },
                   "Configuração da instalação ", false},
        RecusaCase{"SettingsOpenToEveryoneStartedByRoot",
                   [](const Paths& p, IdsConta) { abrirATodos(InstallSettings::defaultFile(p)); },
                   "Configuração da instalação ", true},
        RecusaCase{"ConnectionListOpenToEveryone",
                   [](const Paths& p, IdsConta) { abrirATodos(connectionListFile(p)); },
                   "Lista de conexões ", false},
        RecusaCase{"ConnectionListOfTheAccount",
                   [](const Paths& p, IdsConta c) { darAConta(connectionListFile(p), c); },
                   "Lista de conexões ", false}),
    [](const auto& info) { return std::string(info.param.nome); });

// Each refusal names the file and what to change; the installed service's account is talvery.
TEST_F(ServicoInstalado, TheRefusalSaysWhatIsWrongAndHowToMendIt) {
    abrirATodos(connectionListFile(paths()));
    std::string erro;
    EXPECT_EQ(servicoComoConta(erro), kSaidaInstalacaoRecusada);
    EXPECT_NE(
        erro.find("Início recusado: Lista de conexões " + connectionListFile(paths()).string() +
                  ": permissões 0644 dão acesso a outros usuários; devem ser 0600, ou 0640 "
                  "com o grupo talvery (chmod 600, ou chown root:talvery e chmod 640)"),
        std::string::npos)
        << erro;
    darAConta(InstallSettings::defaultFile(paths()), ids);
    EXPECT_EQ(servicoComoConta(erro), kSaidaInstalacaoRecusada);
    EXPECT_NE(erro.find("Início recusado: Configuração da instalação " +
                        InstallSettings::defaultFile(paths()).string() + ": pertence ao usuário " +
                        std::to_string(ids.uid) + "; deve pertencer a root (chown root:talvery)"),
              std::string::npos)
        << erro;
}

}  // namespace
}  // namespace talvery::app::test
