// The business-unit mirror against PostgreSQL and the stand-in: names updated by identifier, new
// units inserted, units the list lacks deleted; a reply that was not accepted or not read
// deletes nothing.
#include "sync/company/incluir_unidade_negocio.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kRota = "UNIDADE_NEGOCIO/COMBOBOX_REDE";
constexpr const char* kAntes = "1:Posto Antigo,3:Posto Tres";
constexpr const char* kUnidades =
    "select string_agg(unn_cd_unidade_negocio || ':' || unn_ds_fantasia, ','"
    " order by unn_cd_unidade_negocio) from unidade_negocio";

class UnidadeNegocioTest : public WebStepTest {
  protected:
    void SetUp() override {
        WebStepTest::SetUp();
        conn_.exec(
            "insert into unidade_negocio (unn_cd_unidade_negocio, unn_ds_fantasia) values "
            "(1, 'Posto Antigo'), (3, 'Posto Tres')");
    }
    void incluir() { IncluirUnidadeNegocio(h_.dmp, web_->jcdsUnidadeNegocio); }
};

TEST_F(UnidadeNegocioTest, UpdatesByIdentifierInsertsTheNewAndDeletesWhatTheListLacks) {
    standin_.routine("UNIDADE_NEGOCIO", "COMBOBOX_REDE",
                     Reply::json(R"({"RET":0,"OBJ":[)"
                                 R"({"UNN_CD_UNIDADE_NEGOCIO":5,"UNN_DS_FANTASIA":"Posto Cinco"},)"
                                 R"({"UNN_CD_UNIDADE_NEGOCIO":1,"UNN_DS_FANTASIA":"Posto Um"}]})"));

    incluir();

    // Unit 3 is no longer listed: it goes; 1 is renamed; 5 is new.
    EXPECT_EQ(valor(kUnidades), "1:Posto Um,5:Posto Cinco");
    EXPECT_EQ(contaLog("Incluir UnidadeNegocio"), 1u);
    EXPECT_EQ(standin_.count("POST", kRota), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(UnidadeNegocioTest, AnAcceptedEmptyListLeavesNoUnit) {
    standin_.routine("UNIDADE_NEGOCIO", "COMBOBOX_REDE", Reply::json(R"({"RET":0,"OBJ":[]})"));
    incluir();
    EXPECT_EQ(valor("select count(*) from unidade_negocio"), "0");
}

class UnidadeNegocioRecusaTest : public UnidadeNegocioTest,
                                 public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(UnidadeNegocioRecusaTest, AReplyNotAcceptedOrNotReadChangesNothing) {
    standin_.routine("UNIDADE_NEGOCIO", "COMBOBOX_REDE", GetParam().resposta);

    // Stopped: the error log ended the process, or the transport error reached the caller.
    bool parou = false;
    try {
        parou = terminou([&] { incluir(); });
    } catch (const std::exception&) {
        parou = true;
    }

    EXPECT_EQ(parou, GetParam().terminaOPasso);
    EXPECT_EQ(valor(kUnidades), kAntes);
    EXPECT_EQ(contaLog("Incluir UnidadeNegocio"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Respostas, UnidadeNegocioRecusaTest,
                         ::testing::ValuesIn(casosDeRecusa()), nomeDaRecusa);

}  // namespace
}  // namespace talvery::sync::test
