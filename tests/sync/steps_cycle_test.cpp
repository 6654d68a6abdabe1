// The fueling synchronisation and the terminal download through the running program's cycle:
// assigned by the composition root, called by the cycle and by the change-detection walk.
#include <gtest/gtest.h>

#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class StepsCycleTest : public CycleTest {};

TEST_F(StepsCycleTest, APendingFuelingGoesUpAndAChangedTerminalIsStored) {
    // The schema lists run on the cycle's connect: the fueling goes in once they did, from
    // the first step of the cycle.
    standin.routine("TALVERY_PDV", "PDV_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"PDV_CD_PDV":7,"PDV_DS_MD5":"novo"}]})"));
    standin.routine("PDV", "CONSULTAR_ITEM",
                    Reply::json(R"({"RET":0,"OBJ":{"PDV_CD_PDV":7,"PDV_DS_REFERENCIA":"007",)"
                                R"("PDV_FL_TIPO":"P","PDV_DS_MD5":"novo"},"SAT_EQUIPAMENTO":{}})"));
    conn_.exec(
        "insert into abastecimentos (controle, string_full, data, hora) values "
        "(1, 'BICO02;1', '2026-04-06', '08:30:00')");
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select vintoraweb from abastecimentos where controle = 1"), "S");
    EXPECT_EQ(scalar("select codpdv || pista || pdv_ds_md5 from pdv where idt = 7"), "007Snovo");
    const std::string log = logText();
    for (const char* passo :
         {"SincronizaAbastecimento", "SincronizaDescontinuidade", "pdv_consultar_item"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_ABASTECIMENTO_PENDENTE"), 1u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
}

}  // namespace
}  // namespace talvery::sync::test
