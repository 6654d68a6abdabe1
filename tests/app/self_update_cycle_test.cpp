// The self-update through the running program's cycle: the build the cloud published installs;
// a row of `sistema_versao` changed on the site, or a link that is not https, installs nothing,
// is logged, and the cycle goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/database/errors.hpp"
#include "service/update/elf_sample.hpp"
#include "service/update/executable_check.hpp"
#include "service/update/self_update.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::app::test {
namespace {

namespace fs = std::filesystem;
using standin::Reply;

constexpr const char* kPublicado = "downloads/VintoraWebService.exe";
constexpr const char* kOutro = "downloads/outro.exe";
constexpr const char* kRecusa =
    "Atualização recusada: a linha de VintoraWebService em sistema_versao não é a que a nuvem "
    "publicou para este serviço";
constexpr const char* kSenhaCaixa = "senha-do-caixa-01";

class SelfUpdateCycle : public sync::test::CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        serve(kPublicado, novo);
        serve(kOutro, outro);
    }

    void serve(const char* caminho, const std::string& build) {
        standin.route("GET", caminho, Reply::text(build, 200, "application/octet-stream"));
    }

    std::string sha(const std::string& contents) {
        const fs::path f = raiz.path() / "amostra";
        service::test::writeFile(f, contents);
        return *service::digestArquivo(f);
    }

    // The cloud's list of versions: this service at `versao`, from `link` with `hash`.
    void publicar(const std::string& versao, const std::string& link, const std::string& hash) {
        standin.routine("TALVERY_PDV", "BUSCA_VERSAO_SISTEMA",
                        Reply::json(R"({"RET":0,"OBJ":[{"REFERENCIA":"VintoraWebService",)"
                                    R"("VERSAO":")" +
                                    versao + R"(","LINK":")" + link +
                                    R"(","OBRIGATORIA":false,"siv_ds_hash":")" + hash + R"("}]})"));
    }

    // One start of the service with one cycle, as main runs it.
    int umaPartida() {
        app.reset();
        criar();
        return umCiclo();
    }

    std::string instalado() {
        return sync::test::lerArquivo(service::executavelInstalado(service::Paths(raiz.path())));
    }

    const std::string novo = service::test::thisMachineExecutable("the published build");
    const std::string outro = service::test::thisMachineExecutable("a build nobody published");
};

TEST_F(SelfUpdateCycle, ARowChangedOnTheSiteInstallsNothingAndIsLoggedOnce) {
    gravarInstalacaoCiclo({{std::string(service::kHttpLocalKey), "1"}});
    standin.routine("TALVERY_PDV", "USUARIO_LOCAL",
                    Reply::json(R"({"RET":0,"OBJ":[{"ubl_ds_usuario":"caixa01","ubl_ds_senha":")" +
                                std::string(kSenhaCaixa) + R"(","ubl_bl_ativo":true}]})"));
    // The cloud lists the running build itself: nothing to install, but its row and copy exist.
    publicar("26.04.6.4", standin.baseUrl() + kPublicado, sha(novo));
    ASSERT_EQ(umaPartida(), EXIT_SUCCESS);

    {
        // A role the cloud lists reads the table but cannot write it.
        db::ConnectionParams comoCaixa = params_;
        comoCaixa.user = "caixa01";
        comoCaixa.password = kSenhaCaixa;
        db::Connection caixa(comoCaixa);
        EXPECT_EQ(caixa.exec("select siv_ds_versao from sistema_versao").getText(0, 0),
                  "26.04.6.4");
        try {
            caixa.exec("update sistema_versao set siv_ds_versao = '99.0'");
            ADD_FAILURE() << "a listed role wrote sistema_versao";
        } catch (const db::DatabaseError& e) {
            EXPECT_EQ(e.sqlState(), "42501");
        }
    }

    // The row changed all the same (by whoever can), while the cloud's list is refused, so
    // the mirror does not write it back: another version, link and its own digest.
    standin.routine("TALVERY_PDV", "BUSCA_VERSAO_SISTEMA",
                    Reply::json(R"({"RET":1,"MEN":"indisponível"})"));
    conn_.exec(
        "update sistema_versao set siv_ds_versao = '99.0', siv_ds_link = $1, "
        "siv_ds_hash = $2",
        {standin.baseUrl() + kOutro, sha(outro)});
    EXPECT_EQ(umaPartida(), EXIT_SUCCESS);
    EXPECT_EQ(umaPartida(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(instalado(), "the installed build");
    EXPECT_EQ(standin.count("GET", kOutro), 0u);
    EXPECT_EQ(standin.count("GET", kPublicado), 0u);
    const std::string log = logText();
    EXPECT_EQ(sync::test::ocorrencias(log, kRecusa), 1u) << log;
    EXPECT_EQ(sync::test::ocorrencias(log, "Fim Volta Para a Thread"), 3u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);

    // The cloud answers again with a newer build: its row is written back and installs.
    publicar("26.04.7.0", standin.baseUrl() + kPublicado, sha(novo));
    app.reset();
    criar();
    EXPECT_THROW(cicloNestaThread(), service::ProcessEnded);
    EXPECT_EQ(fim, 0);
    EXPECT_EQ(instalado(), novo);
    EXPECT_EQ(standin.count("GET", kPublicado), 1u);
    EXPECT_EQ(standin.count("GET", kOutro), 0u);
}

TEST_F(SelfUpdateCycle, AnHttpsOnlyInstallationFetchesNoHttpLink) {
    publicar("26.04.7.0", standin.baseUrl() + kPublicado, sha(novo));

    EXPECT_EQ(umaPartida(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(instalado(), "the installed build");
    EXPECT_EQ(standin.count("GET", kPublicado), 0u);
    const std::string log = logText();
    EXPECT_EQ(
        sync::test::ocorrencias(log, "Atualização recusada: Falha ao baixar " + standin.baseUrl() +
                                         kPublicado + ": só endereços https são aceitos"),
        1u)
        << log;
    EXPECT_NE(log.find("Fim Volta Para a Thread"), std::string::npos) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
}

}  // namespace
}  // namespace talvery::app::test
