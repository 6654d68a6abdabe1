// Discount coupons in cupom_desconto and their allowed products: the parent key forced, the
// local product code, the replacement on every write, the delete of an absent coupon, and the
// validity date absent, null or given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loyalty_fixture.hpp"

namespace talvery::model::test {
namespace {

class CupomDescontoTest : public LoyaltyDatabaseTest {
  protected:
    std::vector<std::string> produtos() {
        std::vector<std::string> out;
        const auto r = conn_.exec(
            "select cdp_cd_cupom_desconto_produto || ':' || cdp_cd_cupom_desconto || ':' || "
            "cdp_cd_produto || ':' || coalesce(cdp_ds_produto, '<null>') "
            "from cupom_desconto_produto order by 1");
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.getText(i, 0));
        return out;
    }
};

TEST_F(CupomDescontoTest, ProductsAreStoredUnderTheCouponWithTheirLocalCode) {
    gravarCupom(packet("cupom_desconto.json"), true);
    // References of six, three, one and zero characters; the packet's parent 999 is replaced.
    EXPECT_EQ(produtos(), (std::vector<std::string>{"301:31:1401:54321", "302:31:1402:12",
                                                     "303:31:1403:<null>", "304:31:1404:<null>"}));
    const auto lidos = TCupomDescontoProdutoDao::getCupomDescontoProduto(31);
    ASSERT_EQ(lidos.size(), 4u);
    EXPECT_EQ(lidos[0]->pro_ds_referencia, "") << "the reference is not stored";
    EXPECT_EQ(value("select cud_ds_descricao || ' ' || cud_dt_cupom || ' ' || cud_vl_valor "
                    "from cupom_desconto"),
              "Volta às aulas 2026-02-02 10.00");
}

// Two rows of one coupon may name one product (or none, 0): both are stored.
TEST_F(CupomDescontoTest, TwoRowsOfOneProductAreBothStored) {
    std::string reply = packet("cupom_desconto.json");
    reply = reply.substr(0, reply.find(",\n\"PRODUTO_PERMITIDO\"")) +
            R"(,"PRODUTO_PERMITIDO":{"OBJ":[{"CDP_CD_CUPOM_DESCONTO_PRODUTO":305},)"
            R"({"CDP_CD_CUPOM_DESCONTO_PRODUTO":306}]}})";
    gravarCupom(reply, true);
    EXPECT_EQ(produtos(), (std::vector<std::string>{"305:31:0:<null>", "306:31:0:<null>"}));
}

TEST_F(CupomDescontoTest, AnUpdateDeletesAndReinsertsEveryProduct) {
    gravarCupom(packet("cupom_desconto.json"), true);
    const auto antes = produtos();
    log_.clear();
    gravarCupom(packet("cupom_desconto.json"), false);
    EXPECT_EQ(produtos(), antes);
    EXPECT_EQ(logged("UPDATE cupom_desconto").size(), 1u);
    EXPECT_EQ(logged("DELETE  FROM cupom_desconto_produto").size(), 4u);
    EXPECT_EQ(logged("INSERT INTO cupom_desconto_produto").size(), 4u);
}

TEST_F(CupomDescontoTest, TheDeleteOfAnAbsentCouponNamesKeyZero) {
    gravarCupom(packet("cupom_desconto.json"), true);
    log_.clear();
    // The step's delete: read, the products of the key read, the coupon.
    const auto lido = TCupomDescontoDao::Read(99);
    EXPECT_EQ(lido->cud_cd_cupom_desconto, 0);
    TCupomDescontoProdutoDao::excluirListaPorTabelaRef(lido->cud_cd_cupom_desconto);
    EXPECT_FALSE(TCupomDescontoDao::excluir(*lido));

    const auto deletes = logged("DELETE");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_NE(deletes[0].find("cud_cd_cupom_desconto = 0"), std::string::npos) << deletes[0];
    EXPECT_EQ(count("cupom_desconto"), 1);
    EXPECT_EQ(count("cupom_desconto_produto"), 4);
}

// The validity as the record carries it, and the date then stored.
struct ValidadeCase {
    const char* name;
    const char* packet;
    const char* stored;
};

class Validade : public CupomDescontoTest, public ::testing::WithParamInterface<ValidadeCase> {};

TEST_P(Validade, LoadsAndIsStored) {
    const TCupomDesconto cupom(GetParam().packet);
    EXPECT_EQ(cupom.cud_cd_cupom_desconto, 32);
    ASSERT_TRUE(TCupomDescontoDao::incluir(cupom, false));
    EXPECT_EQ(value("select cud_dt_validade from cupom_desconto where cud_cd_cupom_desconto = 32"),
              GetParam().stored);
    EXPECT_EQ(value("select cud_ds_descricao from cupom_desconto"), "Cupom");
}

// A missing validity stays the zero date, which the insert writes as null, since the zero date
// would read as expired long ago; null counts as missing instead of failing the coupon on every
// cycle.
INSTANTIATE_TEST_SUITE_P(
    Forms, Validade,
    ::testing::Values(
        ValidadeCase{
            "Given",
            R"({"OBJ":{"CUD_CD_CUPOM_DESCONTO":32,"CUD_DS_DESCRICAO":"Cupom",)"
            R"("CUD_DT_CUPOM":"02/02/2026 00:00:00","CUD_DT_VALIDADE":"20/04/2026 00:00:00",)"
            R"("CUD_VL_VALOR":5,"CUD_CD_INCLUSAO":1}})",
            "2026-04-20"},
        ValidadeCase{
            "Absent",
            R"({"OBJ":{"CUD_CD_CUPOM_DESCONTO":32,"CUD_DS_DESCRICAO":"Cupom",)"
            R"("CUD_DT_CUPOM":"02/02/2026 00:00:00","CUD_VL_VALOR":5,"CUD_CD_INCLUSAO":1}})",
            "<null>"},
        ValidadeCase{"Null",
                     R"({"OBJ":{"CUD_CD_CUPOM_DESCONTO":32,"CUD_DS_DESCRICAO":"Cupom",)"
                     R"("CUD_DT_CUPOM":"02/02/2026 00:00:00","cud_dt_validade":null,)"
                     R"("CUD_VL_VALOR":5,"CUD_CD_INCLUSAO":1}})",
                     "<null>"},
        ValidadeCase{"NullInAnArray",
                     R"({"OBJ":[{"CUD_CD_CUPOM_DESCONTO":32,"CUD_DS_DESCRICAO":"Cupom",)"
                     R"("CUD_DT_CUPOM":"02/02/2026 00:00:00","CUD_DT_VALIDADE":null,)"
                     R"("CUD_VL_VALOR":5,"CUD_CD_INCLUSAO":1}]})",
                     "<null>"},
        ValidadeCase{"NullInColumns",
                     R"({"CAM":["CUD_CD_CUPOM_DESCONTO","CUD_DT_VALIDADE","CUD_DS_DESCRICAO",)"
                     R"("CUD_DT_CUPOM","CUD_VL_VALOR","CUD_CD_INCLUSAO"],)"
                     R"("DAD":[[32,null,"Cupom","02/02/2026 00:00:00",5,1]]})",
                     "<null>"}),
    [](const auto& info) { return std::string(info.param.name); });

// An update that takes the validity away leaves none, and a coupon read back has none.
TEST_F(CupomDescontoTest, AnUpdateWithoutValidityStoresNull) {
    TCupomDesconto cupom(R"({"OBJ":{"CUD_CD_CUPOM_DESCONTO":32,"CUD_DS_DESCRICAO":"Cupom",)"
                         R"("CUD_DT_CUPOM":"02/02/2026 00:00:00",)"
                         R"("CUD_DT_VALIDADE":"20/04/2026 00:00:00","CUD_VL_VALOR":5,)"
                         R"("CUD_CD_INCLUSAO":1}})");
    ASSERT_TRUE(TCupomDescontoDao::incluir(cupom, false));
    cupom.cud_dt_validade = TDateTime();
    ASSERT_TRUE(TCupomDescontoDao::alterar(cupom, false));
    EXPECT_EQ(value("select cud_dt_validade from cupom_desconto"), "<null>");
    EXPECT_EQ(TCupomDescontoDao::Read(32)->cud_dt_validade.days(), 0);
}

// Every date of the coupon given null is no date, as the validity is.
TEST(CupomDescontoLoad, OtherDatesGivenNullReadAsNoDate) {
    const TCupomDesconto cupom(R"({"OBJ":{"CUD_CD_CUPOM_DESCONTO":32,"CUD_DT_CUPOM":null}})");
    EXPECT_EQ(cupom.cud_cd_cupom_desconto, 32);
    EXPECT_EQ(cupom.cud_dt_cupom.days(), 0);
    EXPECT_THROW(TCupomDesconto("{not json"), persistence::EntityLoadError);
}

}  // namespace
}  // namespace talvery::model::test
