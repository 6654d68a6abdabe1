// The install, and the configurator's other writes as root, against a compromised service
// account: links and files it plants in its own folders never lead root to change a root file
// elsewhere; the step either does what it should or fails with a clear line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "configurator_fixture.hpp"
#include "service/como_conta.hpp"
#include "service/connections.hpp"
#include "service/settings.hpp"
#include "service/update/self_update.hpp"

namespace talvery::service::test {
namespace {

namespace fs = std::filesystem;

class Instalado;

struct PlantCase {
    const char* nome;
    // Plants the account's links or files (or, where the account could not, root's own).
    std::function<void(Instalado&)> plantar;
    // What the refusal says; nullptr when the install goes through.
    const char* falha;
};

// An installed service: its account made by the install, its folders handed to it, and root's
// own files beside them.
class Instalado : public ::testing::TestWithParam<PlantCase> {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "an account and its ids need root";
        ASSERT_FALSE(idsUsuario(conta.nome())) << conta.nome() << " already exists";
        h.ambiente.contaServico = conta.nome();
        h.runner.reais = {"groupadd", "useradd"};
        h.runner.loadState = "loaded";
        // The account reaches its folders through the test's root, as through / on a site.
        ASSERT_EQ(::chmod(h.root.path().c_str(), 0755), 0);
        writeFile(executavelInstalado(paths()), "exe");
        writeFile(connectionListFile(paths()), "POSTGRES:127.0.0.1:5432:posto\r\n");
        writeFile(settingsFile(paths()), "[SERVIDOR]\nURL=https://nuvem.example/\n");
        InstallSettings settings;
        settings.set(kDbPasswordSeedKey, "semente");
        settings.save(InstallSettings::defaultFile(paths()));
        c.emplace(h.ambiente);
        c->Instalar();
        ASSERT_TRUE(h.mensagens.empty()) << h.mensagens.front();
        ids = conta.ids();
        iscas.emplace(h.root.path() / "root");
    }

  public:
    const Paths& paths() const { return h.ambiente.paths; }

    // As the account: the folder `pasta` of its own replaced by a link to root's folder.
    void trocarPorLink(const fs::path& pasta, const fs::path& alvo) {
        const std::string p = pasta.string();
        const std::string a = alvo.string();
        ASSERT_EQ(comoConta(ids,
                            [&] {
                                if (::rmdir(p.c_str()) != 0) return errno;
                                return ::symlink(a.c_str(), p.c_str()) == 0 ? 0 : errno;
                            }),
                  0);
    }

    void plantar(const fs::path& alvo, const fs::path& link) {
        ASSERT_EQ(plantarLink(ids, alvo, link), 0) << link;
    }

    // As root: what the account could not plant, a link where root writes.
    void plantarComoRoot(const fs::path& alvo, const fs::path& link) {
        fs::remove(link);
        fs::create_symlink(alvo, link);
    }

    ContaDescartavel conta;
    ConfiguratorHarness h;
    std::optional<ConfiguradorController> c;
    IdsConta ids{};
    std::optional<IscasDoRoot> iscas;
};

// Every folder and file of the service's folders belongs to the account, but links (left as
// they were) and second names of files elsewhere (left to their owner).
void esperarTudoDaConta(const Paths& paths, IdsConta ids) {
    for (const fs::path& pasta : paths.pastasGravaveis()) {
        EXPECT_EQ(retratar(pasta).dono, ids.uid) << pasta;
        for (const auto& e : fs::recursive_directory_iterator(pasta)) {
            struct stat st {};
            ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
            if (S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1)) continue;
            EXPECT_EQ(st.st_uid, ids.uid) << e.path();
            EXPECT_EQ(st.st_gid, ids.gid) << e.path();
        }
    }
}

TEST_P(Instalado, ASecondInstallOverWhatTheAccountPlantedChangesNoRootFile) {
    GetParam().plantar(*this);
    h.mensagens.clear();
    c->Instalar();
    EXPECT_EQ(iscas->mudancas(), std::vector<std::string>{});
    if (GetParam().falha == nullptr) {
        EXPECT_TRUE(h.mensagens.empty()) << h.mensagens.front();
        esperarTudoDaConta(paths(), ids);
        return;
    }
    ASSERT_EQ(h.mensagens.size(), 1u);
    EXPECT_TRUE(h.mensagens[0].starts_with("Não foi possível preparar o usuário " + conta.nome() +
                                           " do serviço: "))
        << h.mensagens[0];
    EXPECT_NE(h.mensagens[0].find(GetParam().falha), std::string::npos) << h.mensagens[0];
}

INSTANTIATE_TEST_SUITE_P(
    Plantados, Instalado,
    ::testing::Values(
        PlantCase{"TmpALinkToARootFolder",
                  [](Instalado& t) { t.trocarPorLink(t.paths().tmp(), t.iscas->pastaRoot()); },
                  "tmp: não é uma pasta"},
        PlantCase{"TmpAFileInItsPlace",
                  [](Instalado& t) {
                      const std::string p = t.paths().tmp().string();
                      ASSERT_EQ(comoConta(t.ids,
                                          [&] {
                                              if (::rmdir(p.c_str()) != 0) return errno;
                                              const int fd =
                                                  ::open(p.c_str(), O_CREAT | O_WRONLY, 0600);
                                              return fd >= 0 && ::close(fd) == 0 ? 0 : errno;
                                          }),
                                0);
                  },
                  "tmp: não é uma pasta"},
        PlantCase{"AStateFileALinkToARootFile",
                  [](Instalado& t) {
                      t.plantar(t.iscas->arquivo(), t.paths().estado() / "versoes_publicadas.json");
                  },
                  nullptr},
        PlantCase{
            "TheLogRootALinkToARootFolder",
            [](Instalado& t) { t.plantar(t.iscas->pastaRoot(), t.paths().log() / "Vintora"); },
            nullptr},
        PlantCase{"ADayFolderDeepInTheLogALinkToARootFolder",
                  [](Instalado& t) {
                      const std::string a = (t.paths().log() / "Vintora").string();
                      const std::string b = (t.paths().log() / "Vintora" / "2026").string();
                      ASSERT_EQ(comoConta(t.ids,
                                          [&] {
                                              return ::mkdir(a.c_str(), 0750) == 0 &&
                                                             ::mkdir(b.c_str(), 0750) == 0
                                                         ? 0
                                                         : errno;
                                          }),
                                0);
                      t.plantar(t.iscas->pastaRoot(), t.paths().log() / "Vintora" / "2026" / "04");
                      t.plantar(t.iscas->arquivo(),
                                t.paths().log() / "Vintora" / "2026" / "LogVintoraWeb2026469.txt");
                  },
                  nullptr},
        PlantCase{"TheBackupExecutableALinkToARootFile",
                  [](Instalado& t) { t.plantar(t.iscas->arquivo(), executavelBackup(t.paths())); },
                  nullptr},
        // The kernel keeps the account from making it (protected_hardlinks); a system without
        // that protection would let it.
        PlantCase{"ASecondNameOfARootFile",
                  [](Instalado& t) {
                      fs::create_hard_link(t.iscas->arquivo(), t.paths().estado() / "segundo");
                  },
                  nullptr},
        // The account cannot write in root's configuration folder; were a link there, it
        // would not be followed either.
        PlantCase{"TheSettingsFileALinkToARootFile",
                  [](Instalado& t) {
                      t.plantarComoRoot(t.iscas->arquivo(),
                                        InstallSettings::defaultFile(t.paths()));
                  },
                  "instalacao.conf ao grupo do serviço: é um link"},
        PlantCase{"TheConnectionListALinkToARootFile",
                  [](Instalado& t) {
                      t.plantarComoRoot(t.iscas->arquivo(), connectionListFile(t.paths()));
                  },
                  "VINTORAWEB.INI ao grupo do serviço: é um link"},
        PlantCase{
            "TheUnitFileALinkToARootFile",
            [](Instalado& t) { t.plantarComoRoot(t.iscas->arquivo(), t.c->arquivoUnidade()); },
            nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

class RootWrites : public Instalado {};

TEST_F(RootWrites, TheAccountCanPlantNothingWhereRootWritesItsOwnFiles) {
    c->FormShow();
    Log(paths(), localNow, DonoLog::configurador).logRetorno("linha do configurador");
    const fs::path pastas[] = {paths().conf(), h.ambiente.diretorioUnidades, paths().instala(),
                               paths().logConfigurador(), paths().logConfigurador() / "Vintora"};
    for (const fs::path& pasta : pastas) {
        EXPECT_EQ(plantarLink(ids, iscas->arquivo(), pasta / "plantado"), EACCES) << pasta;
    }
    for (const fs::path& gravavel : paths().pastasGravaveis()) {
        for (const fs::path& pasta : pastas) {
            const auto [fim, resto] =
                std::mismatch(gravavel.begin(), gravavel.end(), pasta.begin(), pasta.end());
            EXPECT_FALSE(fim == gravavel.end()) << pasta << " lies in " << gravavel;
        }
    }
}

TEST_F(RootWrites, TheConnectionListIsWrittenOverALinkNeverThroughIt) {
    plantarComoRoot(iscas->arquivo(), connectionListFile(paths()));
    c->GravarConexoes();
    EXPECT_EQ(iscas->mudancas(), std::vector<std::string>{});
    const Retrato lista = retratar(connectionListFile(paths()));
    EXPECT_TRUE(S_ISREG(lista.modo));
    EXPECT_EQ(lista.modo & 07777, 0640u);
    EXPECT_EQ(lista.dono, 0u);
    EXPECT_EQ(lista.grupo, ids.gid);
}

}  // namespace
}  // namespace talvery::service::test
