// The TEF-brand upload against PostgreSQL and the stand-in: which administrators go, and the
// flag cleared by one statement only once the cloud accepted the brand.
#include "sync/prices/atualiza_bandeira_tef.hpp"

#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/respostas_envio.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRotaBandeira = "ADMINISTRADORA/CONFIGURAR_BANDEIRA_TEF";

class BandeiraTefTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        standin_.routine("ADMINISTRADORA", "CONFIGURAR_BANDEIRA_TEF", Reply::json(R"({"RET":0})"));
    }
    std::string flags() {
        return valor(
            "select string_agg(codadm || bandeira_tef_configurada, ',' order by codadm)"
            " from administradora");
    }
    void enviar() { AtualizaBandeiraTef(h_.dmp)(); }
};

TEST_F(BandeiraTefTest, OnlyAFlaggedBrandWithACloudIdentifierGoesAndIsClearedOnce) {
    conn_.exec(
        "insert into administradora (idt, codadm, nomadm, bandeira_tef, bandeira_tef_configurada)"
        " values (10, '01', 'VISA', 'VISA', 'S'), (11, '02', 'SEM', '', 'S'),"
        " (null, '03', 'SEM IDT', 'MASTER', 'S'), (13, '04', 'ENVIADA', 'ELO', 'N'),"
        " (14, '05', 'NULA', null, 'S')");

    enviar();

    const auto corpos = standin_.received("POST", kRotaBandeira);
    ASSERT_EQ(corpos.size(), 1u);
    const json::Value pacote = json::parse(corpos[0].body);
    EXPECT_EQ(pacote.find("ADM_CD_ADMINISTRADORA")->text(), "10");
    EXPECT_EQ(pacote.find("ADM_DS_BANDEIRA_TEF")->text(), "VISA");
    EXPECT_EQ(flags(), "01N,02S,03S,04N,05S");
    EXPECT_EQ(contaLog("AtualizaBandeiraTef"), 1u);

    enviar();
    EXPECT_EQ(standin_.count("POST", kRotaBandeira), 1u);
}

class RespostaBandeiraTest : public BandeiraTefTest,
                             public ::testing::WithParamInterface<RespostaEnvio> {};

// While the brand is on its way the site renames the administrator: the marking keeps the name.
TEST_P(RespostaBandeiraTest, ABrandRenamedOnItsWayKeepsTheNameAndStaysPending) {
    conn_.exec(
        "insert into administradora (idt, codadm, nomadm, bandeira_tef, bandeira_tef_configurada)"
        " values (10, '01', 'VISA', 'VISA', 'S')");
    standin_.routine("ADMINISTRADORA", "CONFIGURAR_BANDEIRA_TEF",
                     [this](const standin::ReceivedRequest&) {
                         conn_.exec("update administradora set nomadm = 'RENOMEADA'");
                         return GetParam().resposta;
                     });

    executaConforme(GetParam(), [this] { enviar(); });

    // The packet carried the administrator whole: renamed on its way, it goes again, accepted
    // or not, and nothing else is written.
    EXPECT_EQ(valor("select bandeira_tef_configurada || nomadm from administradora"),
              "SRENOMEADA");
}

INSTANTIATE_TEST_SUITE_P(Replies, RespostaBandeiraTest, ::testing::ValuesIn(kRespostasEnvio),
                         nomeResposta);

}  // namespace
}  // namespace talvery::sync::test
