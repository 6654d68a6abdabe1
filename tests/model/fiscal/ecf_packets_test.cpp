// The fiscal-day lists built from the cloud's packets: the same records from an OBJ reply and
// from a CAM/DAD reply give the same entities.
#include <gtest/gtest.h>

#include <string>

#include "core/datetime.hpp"
#include "model/fiscal/ecf_analitico.hpp"
#include "model/fiscal/ecf_mestre.hpp"

namespace talvery::model::test {
namespace {

// Pairs a reply holding two fiscal days with a reply holding two of their lines, both in one
// packet shape. Each pair goes through the two list loaders in the same test against the same
// expected values, so a shape that loads differently fails under its own name.
struct Pacote {
    const char* name;
    const char* mestres;
    const char* analiticos;
};

void PrintTo(const Pacote& c, std::ostream* os) { *os << c.name; }

// OBJ repeats lower-case names in each record; CAM lists upper-case names once and each DAD row
// gives its values in that order. The two cases must hold the same data, so a value changed in one
// has to change in the other and in the test.
const Pacote kPacotes[] = {
    {"Obj",
     R"({"RET":"0","OBJ":[{"ecm_dt_reducao":"05/03/2026","ecm_cd_ecf_referencia":1,)"
     R"("ecm_ds_crz":"0042","ecm_vl_bruto":1234.5,"ecm_cd_ecf":501,"ecm_cd_ecf_mestre":9001},)"
     R"({"ecm_dt_reducao":"06/03/2026","ecm_cd_ecf_referencia":1,"ecm_ds_crz":"0043",)"
     R"("ecm_vl_bruto":0,"ecm_cd_ecf":501,"ecm_cd_ecf_mestre":9002}]})",
     R"({"RET":"0","OBJ":[{"eca_dt_reducao":"05/03/2026","eca_cd_ecf_referencia":1,)"
     R"("eca_ds_crz":"0042","eca_ds_aliquota":"T1800","eca_vl_aliquota":100.75},)"
     R"({"eca_dt_reducao":"05/03/2026","eca_cd_ecf_referencia":1,"eca_ds_crz":"0042",)"
     R"("eca_ds_aliquota":"F1","eca_vl_aliquota":20}]})"},
    {"CamDad",
     R"({"CAM":["ECM_DT_REDUCAO","ECM_CD_ECF_REFERENCIA","ECM_DS_CRZ","ECM_VL_BRUTO",)"
     R"("ECM_CD_ECF","ECM_CD_ECF_MESTRE"],"DAD":[["05/03/2026",1,"0042",1234.5,501,9001],)"
     R"(["06/03/2026",1,"0043",0,501,9002]]})",
     R"({"CAM":["ECA_DT_REDUCAO","ECA_CD_ECF_REFERENCIA","ECA_DS_CRZ","ECA_DS_ALIQUOTA",)"
     R"("ECA_VL_ALIQUOTA"],"DAD":[["05/03/2026",1,"0042","T1800",100.75],)"
     R"(["05/03/2026",1,"0042","F1",20]]})"},
};

class EcfPacoteTest : public ::testing::TestWithParam<Pacote> {};

TEST_P(EcfPacoteTest, LoadsTheDaysAndTheirLines) {
    const auto mestres = TEcfMestreList::loadFromJson(GetParam().mestres);
    // Asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(mestres.size(), 2u);
    // Dates in the packets are day first: "05/03/2026" is 5 March.
    EXPECT_EQ(mestres[0]->ecm_dt_reducao, TDate(*tryEncodeDate(2026, 3, 5)));
    EXPECT_EQ(mestres[0]->ecm_cd_ecf_referencia, 1);
    // The counter is text, so its leading zeros must survive.
    EXPECT_EQ(mestres[0]->ecm_ds_crz, "0042");
    EXPECT_DOUBLE_EQ(mestres[0]->ecm_vl_bruto, 1234.5);
    EXPECT_EQ(mestres[0]->ecm_cd_ecf, 501);
    // Taken from the second record; in the CAM/DAD form it is the last of six positions, so a
    // shift in the columns would show here.
    EXPECT_EQ(mestres[1]->ecm_cd_ecf_mestre, 9002);
    EXPECT_EQ(mestres[1]->ecm_dt_reducao, TDate(*tryEncodeDate(2026, 3, 6)));

    const auto linhas = TEcfAnaliticoList::loadFromJson(GetParam().analiticos);
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0]->eca_ds_aliquota, "T1800");
    EXPECT_DOUBLE_EQ(linhas[0]->eca_vl_aliquota, 100.75);
    EXPECT_EQ(linhas[1]->eca_ds_crz, "0042");
    EXPECT_EQ(linhas[1]->eca_dt_reducao, TDate(*tryEncodeDate(2026, 3, 5)));
    // The packet writes 20 without decimals, and it must still load into the floating-point field.
    EXPECT_DOUBLE_EQ(linhas[1]->eca_vl_aliquota, 20);
}

INSTANTIATE_TEST_SUITE_P(Formas, EcfPacoteTest, ::testing::ValuesIn(kPacotes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
