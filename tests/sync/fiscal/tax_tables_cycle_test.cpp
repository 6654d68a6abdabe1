// The tax-table steps through one cycle of the program as main builds it: a new NCM version and
// a CFOP the site lacks in the cloud end in the site's tables.
#include <gtest/gtest.h>

#include <string>

#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

using TaxTablesCycle = CycleTest;

TEST_F(TaxTablesCycle, ANewNcmVersionAndANewCfopReachTheSite) {
    standin.routine("IMPOSTO_NCM", "CONSULTAR_VERSAO",
                    Reply::json(R"({"RET":0,"VERSAO":"26.1.A"})"));
    standin.routine(
        "IMPOSTO_NCM", "CONSULTAR_POR_UF",
        Reply::json(R"({"RET":0,"OBJ":[)"
                    R"({"INC_DS_NCM":"27101259","INC_VL_PR_IMPOSTO_FEDERAL":13.45,)"
                    R"("INC_VL_PR_IMPOSTO_ESTADUAL":18,"INC_VL_PR_IMPOSTO_MUNICIPAL":0},)"
                    R"({"INC_DS_NCM":"22021000","INC_VL_PR_IMPOSTO_FEDERAL":9.2,)"
                    R"("INC_VL_PR_IMPOSTO_ESTADUAL":17,"INC_VL_PR_IMPOSTO_MUNICIPAL":0}]})"));
    standin.routine("TALVERY_PDV", "CFOP_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"CFO_CD_CFOP":42,"CFO_DS_CFOP":"5405",)"
                                R"("CFO_DS_MD5":"d41d8cd98f00b204e9800998ecf8427e"}]})"));
    standin.routine("CFOP", "CONSULTAR_ITEM",
                    Reply::json(R"({"RET":0,"OBJ":{"CFO_CD_CFOP":42,"CFO_DS_CFOP":"5405",)"
                                R"("CFO_DS_DESCRICAO":"Venda com substituição tributária",)"
                                R"("CFO_DS_MD5":"d41d8cd98f00b204e9800998ecf8427e"}})"));
    criar();

    EXPECT_EQ(umCiclo(), 0);

    // Only the federal percentage lands in aliqnac: 13.45 reads back as 13.4500, while the 18 and
    // 0 of the other two shares do not show in this column. The query sorts by ncm, so 22021000
    // comes first although the reply lists it second.
    EXPECT_EQ(scalar("select string_agg(ncm || ':' || aliqnac, ',' order by ncm) from ibpt"),
              "22021000:9.2000,27101259:13.4500");
    EXPECT_EQ(scalar("select unn_ds_versao_ibpt from empresa"), "26.1.A");
    EXPECT_EQ(scalar("select cfo_cd_cfop || ':' || cfo_ds_cfop || ':' || cfo_ds_md5 from cfop"),
              "42:5405:d41d8cd98f00b204e9800998ecf8427e");
    const auto pedidos = standin.received("POST", "CFOP/CONSULTAR_ITEM");
    // This assertion is fatal because the next line indexes pedidos[0]. It also shows that the one
    // CFOP lacking at the site costs a single item request, whose body is just the code 42 taken
    // from the list.
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"CFO_CD_CFOP":42})");
    const std::string log = logText();
    // Each name must be spelled as the log spells it: the check is for absence, so a misspelt name
    // would match nothing and pass. The name is streamed into the failure to tell which step was
    // unavailable.
    for (const char* passo :
         {"AtualizaImpostoNcm", "AtualizaANP", "AtualizaTributIcmsInfComp",
          "AtualizaCbsIbsClasTribut", "ParametrosSefaz", "TributoCfop", "consultar_cfop"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
    // An empty value here means that no process end was recorded during the cycle.
    EXPECT_FALSE(fim.has_value());
}

}  // namespace
}  // namespace talvery::sync::test
