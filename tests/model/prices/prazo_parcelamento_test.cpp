// A payment term's instalment plan against the site schema: replaced per term as the term
// download does it, from the reply member the download reads.
#include "model/prices/prazo_parcelamento_dao.hpp"

#include <gtest/gtest.h>

#include <string>

#include "framework/persistence/utils_list.hpp"
#include "prices_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// A term's reply as the cloud sends it, its instalments under "PARCELAMENTO".
std::string resposta(const std::string& parcelamento) {
    return R"({"RET":"0","OBJ":{"pra_cd_prazo":7,"pra_ds_referencia":"007"},"PARCELAMENTO":)" +
           parcelamento + "}";
}

TPrazoParcelamentoDao::List parcelas(const std::string& parcelamento) {
    return TUtilsList<TPrazoParcelamento>::loadFromJsonByTag(resposta(parcelamento),
                                                             "PARCELAMENTO");
}

// Three instalments of term 7 and one of term 8 that shares the key of the first.
constexpr auto kTermo7 =
    R"({"CAM":["PPR_CD_PRAZO_PARCELAMENTO","PPR_CD_PRAZO","PPR_CD_PARCELA","PPR_CD_QTD_DIAS"],)"
    R"("DAD":[[71,7,1,30],[72,7,2,60],[73,7,3,90]]})";
constexpr auto kTermo8 =
    R"({"OBJ":[{"ppr_cd_prazo_parcelamento":90,"ppr_cd_prazo":8,"ppr_cd_parcela":1,)"
    R"("ppr_cd_qtd_dias":28}]})";

class PrazoParcelamentoTest : public PricesDatabaseTest {
  protected:
    std::string linhas(const std::string& where = "true") {
        return valor(
            "select coalesce(string_agg(ppr_cd_prazo_parcelamento || ':' || ppr_cd_prazo || ':' || "
            "ppr_cd_parcela || ':' || ppr_cd_qtd_dias, ',' order by ppr_cd_prazo, "
            "ppr_cd_prazo_parcelamento, ppr_cd_parcela), '') from prazo_parcelamento where " +
            where);
    }
};

TEST_F(PrazoParcelamentoTest, AnUpdateReplacesTheTermsInstalmentsOneDeletePerStoredRow) {
    TPrazoParcelamentoDao::inclurLista(parcelas(kTermo7));
    TPrazoParcelamentoDao::inclurLista(parcelas(kTermo8));
    EXPECT_EQ(logged("INSERT").size(), 4u);
    ASSERT_EQ(TPrazoParcelamentoDao::getPrazoPorPrazo(7).size(), 3u);

    log_.clear();
    TPrazoParcelamentoDao::excluirListaPorPrazo(7);
    EXPECT_EQ(logged("DELETE").size(), 3u);
    EXPECT_EQ(linhas(), "90:8:1:28");
    TPrazoParcelamentoDao::inclurLista(parcelas(
        R"({"OBJ":[{"PPR_CD_PRAZO_PARCELAMENTO":74,"PPR_CD_PRAZO":7,"PPR_CD_PARCELA":1,)"
        R"("PPR_CD_QTD_DIAS":45}]})"));
    EXPECT_EQ(linhas(), "74:7:1:45,90:8:1:28");

    // A term without rows runs no DELETE; a reply without instalments inserts nothing.
    log_.clear();
    TPrazoParcelamentoDao::excluirListaPorPrazo(9);
    TPrazoParcelamentoDao::inclurLista(
        TUtilsList<TPrazoParcelamento>::loadFromJsonByTag(resposta("{}"), "SEM_PARCELAMENTO"));
    TPrazoParcelamentoDao::inclurLista(parcelas(R"({"OBJ":[]})"));
    EXPECT_TRUE(logged("DELETE").empty());
    EXPECT_TRUE(logged("INSERT").empty());
    EXPECT_EQ(count("prazo_parcelamento"), 2);
}

// The rows go by the instalment key, which the table does not constrain: another term's row
// with the same key goes too.
TEST_F(PrazoParcelamentoTest, TheDeleteGoesByTheInstalmentKeyNotByTheTerm) {
    TPrazoParcelamentoDao::inclurLista(parcelas(kTermo7));
    TPrazoParcelamentoDao::inclurLista(parcelas(
        R"({"OBJ":{"ppr_cd_prazo_parcelamento":72,"ppr_cd_prazo":8,"ppr_cd_parcela":4,)"
        R"("ppr_cd_qtd_dias":15}})"));
    TPrazoParcelamentoDao::excluirListaPorPrazo(7);
    EXPECT_EQ(count("prazo_parcelamento"), 0);
}

TEST_F(PrazoParcelamentoTest, ZerosNegativeTermsAndRepeatedListsAreStoredAsTheyCame) {
    const std::string negativo =
        R"({"CAM":["ppr_cd_prazo_parcelamento","ppr_cd_prazo","ppr_cd_parcela",)"
        R"("ppr_cd_qtd_dias"],"DAD":[[5,-3,0,0]]})";
    TPrazoParcelamentoDao::inclurLista(parcelas(negativo));
    TPrazoParcelamentoDao::inclurLista(parcelas(negativo));
    TPrazoParcelamentoDao::inclurLista(parcelas(
        R"({"OBJ":{"ppr_cd_prazo_parcelamento":6,"ppr_cd_prazo":3,"ppr_cd_parcela":1}})"));
    EXPECT_EQ(linhas(), "5:-3:0:0,5:-3:0:0,6:3:1:0");
    EXPECT_EQ(count("prazo_parcelamento", "ppr_cd_qtd_dias is null or ppr_cd_parcela is null"), 0);
    ASSERT_EQ(logged("INSERT").size(), 3u);
    EXPECT_NE(logged("INSERT")[0].find("5,-3,0,0"), std::string::npos) << logged("INSERT")[0];

    const auto lidas = TPrazoParcelamentoDao::getPrazoPorPrazo(-3);
    ASSERT_EQ(lidas.size(), 2u);
    EXPECT_EQ(lidas[0]->PPR_CD_PRAZO_PARCELAMENTO, 5);
    EXPECT_EQ(lidas[0]->PPR_CD_PRAZO, -3);
    EXPECT_EQ(TPrazoParcelamentoDao::getPrazoPorPrazo(3).size(), 1u);
    EXPECT_NE(logged("PPR_CD_PRAZO  = -3").size(), 0u) << log_.back();
}

// The table as the download stores into it: four required integers and no key of its own.
TEST_F(PrazoParcelamentoTest, TheTableHoldsFourRequiredIntegersAndNoKey) {
    EXPECT_EQ(valor("select string_agg(column_name || ' ' || data_type || ' ' || is_nullable, "
                    "',' order by ordinal_position) from information_schema.columns "
                    "where table_schema = 'public' and table_name = 'prazo_parcelamento'"),
              "ppr_cd_prazo_parcelamento integer NO,ppr_cd_prazo integer NO,"
              "ppr_cd_parcela integer NO,ppr_cd_qtd_dias integer NO");
    EXPECT_EQ(valor("select count(*) from pg_constraint where conrelid = "
                    "'public.prazo_parcelamento'::regclass"),
              "0");
    EXPECT_EQ(valor("select count(*) from pg_index where indrelid = "
                    "'public.prazo_parcelamento'::regclass"),
              "0");
}

}  // namespace
}  // namespace talvery::model::test
