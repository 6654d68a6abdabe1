// A promotion's items and benefits, replaced as a whole under the promotion the header names,
// one statement per row, and rolled back with the header when a row is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loyalty_fixture.hpp"

namespace talvery::model::test {
namespace {

class PromocaoFilhosTest : public LoyaltyDatabaseTest {
  protected:
    // Every row of a child table as "key:promotion:product[:discount:flag]", by key.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        const auto r = conn_.exec(sql);
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.getText(i, 0));
        return out;
    }
    std::vector<std::string> itens() {
        return rows("select pri_cd_promocao_item || ':' || pri_cd_promocao || ':' || "
                    "pri_cd_produto from promocao_item order by 1");
    }
    std::vector<std::string> beneficios() {
        return rows("select prb_cd_promocao_beneficio || ':' || prb_cd_promocao || ':' || "
                    "prb_cd_produto || ':' || prb_vl_desconto || ':' || "
                    "prb_bl_desconto_percentual from promocao_beneficio order by 1");
    }
};

TEST_F(PromocaoFilhosTest, AreStoredUnderTheHeadersCodeWithTheCloudsProduct) {
    gravarPromocao(packet("promocao_outra.json"), true);
    log_.clear();
    gravarPromocao(packet("promocao.json"), true);

    // The packet's parent codes (999) and pri_cd_produto are overwritten; a missing product is 0.
    EXPECT_EQ(itens(), (std::vector<std::string>{"71:7:1201", "72:7:0", "91:8:2201"}));
    EXPECT_EQ(beneficios(), (std::vector<std::string>{"81:7:1301:0.00:false", "82:7:1302:12.50:true",
                                                       "93:8:2301:5.00:false"}));
    EXPECT_EQ(logged("INSERT INTO promocao_item").size(), 2u);
    EXPECT_EQ(logged("INSERT INTO promocao_beneficio").size(), 2u);
    EXPECT_TRUE(logged("DELETE").empty()) << "a promotion without rows deletes nothing";
}

// A second reply for a stored promotion: its rows are replaced, the other promotion's stay.
struct SubstituicaoCase {
    const char* name;
    std::string itens;       // the ITENS_VINCULADOS member's text, empty: no member
    std::string beneficios;  // the BENEFICIOS member's text, empty: no member
    std::vector<std::string> itensDepois;
    std::vector<std::string> beneficiosDepois;
};

class Substituicao : public PromocaoFilhosTest,
                     public ::testing::WithParamInterface<SubstituicaoCase> {};

TEST_P(Substituicao, TouchesTheGivenPromotionOnlyOneStatementPerRow) {
    gravarPromocao(packet("promocao_outra.json"), true);
    gravarPromocao(packet("promocao.json"), true);
    log_.clear();

    std::string reply = packet("promocao.json");
    reply = reply.substr(0, reply.find(",\n\"ITENS_VINCULADOS\""));
    if (!GetParam().itens.empty()) reply += ",\"ITENS_VINCULADOS\":" + GetParam().itens;
    if (!GetParam().beneficios.empty()) reply += ",\"BENEFICIOS\":" + GetParam().beneficios;
    reply += "}";
    gravarPromocao(reply, false);

    auto itensDepois = GetParam().itensDepois;
    itensDepois.push_back("91:8:2201");
    auto beneficiosDepois = GetParam().beneficiosDepois;
    beneficiosDepois.push_back("93:8:2301:5.00:false");
    EXPECT_EQ(itens(), itensDepois);
    EXPECT_EQ(beneficios(), beneficiosDepois);
    // The two old rows of each list go one by one, by key; each new row has its own insert.
    EXPECT_EQ(logged("DELETE  FROM promocao_item").size(), 2u);
    EXPECT_EQ(logged("pri_cd_promocao_item = 71").size(), 1u);
    EXPECT_EQ(logged("DELETE  FROM promocao_beneficio").size(), 2u);
    EXPECT_EQ(logged("INSERT INTO promocao_item").size(), GetParam().itensDepois.size());
    EXPECT_EQ(logged("INSERT INTO promocao_beneficio").size(),
              GetParam().beneficiosDepois.size());
}

INSTANTIATE_TEST_SUITE_P(
    Replies, Substituicao,
    ::testing::Values(
        SubstituicaoCase{"NewRows",
                         R"({"OBJ":[{"PRI_CD_PROMOCAO_ITEM":73,"PRO_CD_PRODUTO":1203}]})",
                         R"({"OBJ":[{"PRB_CD_PROMOCAO_BENEFICIO":83,"PRO_CD_PRODUTO":1303,)"
                         R"("PRB_VL_DESCONTO":2.25,"PRB_BL_DESCONTO_PERCENTUAL":true}]})",
                         {"73:7:1203"},
                         {"83:7:1303:2.25:true"}},
        // Benefits whose packet lacks the product are both stored with product 0.
        SubstituicaoCase{"TwoBenefitsWithoutAProduct",
                         R"({"OBJ":[]})",
                         R"({"OBJ":[{"PRB_CD_PROMOCAO_BENEFICIO":83,"PRB_VL_DESCONTO":1},)"
                         R"({"PRB_CD_PROMOCAO_BENEFICIO":84,"PRB_VL_DESCONTO":2}]})",
                         {},
                         {"83:7:0:1.00:false", "84:7:0:2.00:false"}},
        SubstituicaoCase{"EmptyLists", R"({"OBJ":[]})", R"({"OBJ":[]})", {}, {}},
        SubstituicaoCase{"NoTags", "", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromocaoFilhosTest, ARefusedBenefitRollsBackTheHeaderAndItsRows) {
    gravarPromocao(packet("promocao_outra.json"), true);
    gravarPromocao(packet("promocao.json"), true);
    const auto itensAntes = itens();
    const auto beneficiosAntes = beneficios();
    const std::string cabecalhoAntes = value("select prm_ds_titulo from promocao where prm_cd_promocao = 7");

    // A new title, new items, and a benefit whose key 93 is the other promotion's.
    std::string reply = packet("promocao.json");
    reply.replace(reply.find("Leve 3 pague 2"), 14, "Leve 4 pague 3");
    reply.replace(reply.find("\"PRB_CD_PROMOCAO_BENEFICIO\":82"), 30, "\"PRB_CD_PROMOCAO_BENEFICIO\":93");
    reply.replace(reply.find("\"PRI_CD_PROMOCAO_ITEM\":72"), 25, "\"PRI_CD_PROMOCAO_ITEM\":74");

    // The step's contract: one transaction per promotion, rolled back on any error.
    conn_.begin();
    EXPECT_THROW(gravarPromocao(reply, false), std::exception);
    conn_.rollback();

    EXPECT_EQ(value("select prm_ds_titulo from promocao where prm_cd_promocao = 7"), cabecalhoAntes);
    EXPECT_EQ(itens(), itensAntes);
    EXPECT_EQ(beneficios(), beneficiosAntes);
}

}  // namespace
}  // namespace talvery::model::test
