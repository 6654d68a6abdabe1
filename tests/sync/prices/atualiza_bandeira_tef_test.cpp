// The TEF-brand upload against PostgreSQL and the stand-in: which administrators go, and the
// flag cleared by one statement only once the cloud accepted the brand.
#include "sync/prices/atualiza_bandeira_tef.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// What the upload selects: the flag "S" exactly, a cloud identifier and a brand.
TEST_F(BandeiraTefTest, PendingTefBrandsNeedTheFlagAnIdentifierAndABrand) {
    conn_.exec(
        "insert into administradora (idt, codadm, bandeira_tef_configurada, bandeira_tef) values "
        "(1, 'OK', 'S', 'VISA'), (null, 'SEMIDT', 'S', 'VISA'), (3, 'VAZIA', 'S', ''), "
        "(4, 'NULA', 'S', null), (5, 'MINUSC', 's', 'VISA'), (6, 'NAO', 'N', 'VISA'), "
        "(7, 'OK2', 'S', 'MASTER')");

    enviar();

    std::vector<std::string> codigos;
    for (const auto& r : standin_.received("POST", kRotaBandeira)) {
        codigos.push_back(json::parse(r.body).find("ADM_DS_REFERENCIA")->text());
    }
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<std::string>{"OK", "OK2"}));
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
