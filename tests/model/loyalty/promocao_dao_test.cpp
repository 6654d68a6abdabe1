// Promotions in promocao: the reply's header round trip, the days of the week in their forms,
// and the statements the database refuses as a whole.
#include <gtest/gtest.h>

#include <string>

#include "loyalty_fixture.hpp"

namespace talvery::model::test {
namespace {

class PromocaoTest : public LoyaltyDatabaseTest {};

TEST_F(PromocaoTest, AReplyHeaderIsStoredAndReadBackAsSent) {
    const TPromocao recebida(packet("promocao.json"));
    ASSERT_TRUE(TPromocaoDao::incluir(recebida, false));

    const auto lida = TPromocaoDao::Read(7);
    for (const auto& m : TPromocao::staticClass().mappedColumns()) {
        EXPECT_EQ(m.property->get(*lida), m.property->get(recebida)) << m.column;
    }
    EXPECT_EQ(value("select to_char(prm_ts_de, 'DD/MM/YYYY HH24:MI:SS') || ' ' || "
                    "to_char(prm_ts_ate, 'DD/MM/YYYY HH24:MI:SS') from promocao"),
              "01/03/2026 08:00:00 31/03/2026 22:30:15");
    EXPECT_EQ(value("select prm_vl_preco from promocao"), "0.00") << "a zero price is 0, not null";
    EXPECT_EQ(value("select prm_vl_desconto from promocao"), "1.50");
    EXPECT_EQ(value("select prm_ds_md5 from promocao"), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(lida->prm_cd_dias_semana, "[1,2,3,4,5]");
    EXPECT_TRUE(lida->prm_bl_desconto_percentual);
}

TEST_F(PromocaoTest, ReadOfAMissingCodeGivesCodeZeroAndEmptyTexts) {
    const auto lida = TPromocaoDao::Read(404);
    EXPECT_EQ(lida->prm_cd_promocao, 0);
    EXPECT_EQ(lida->prm_ds_titulo, "");
    EXPECT_EQ(lida->prm_cd_dias_semana, "");
}

// The days of the week as the reply carries them, and what the column then holds.
struct DiasCase {
    const char* name;
    const char* member;  // the member's text in the record, empty: left out
    const char* stored;
};

class DiasSemana : public PromocaoTest, public ::testing::WithParamInterface<DiasCase> {};

TEST_P(DiasSemana, AreStoredAsTheirTextOrNull) {
    std::string record =
        R"({"OBJ":{"PRM_CD_PROMOCAO":5,"PRM_FL_TIPO":"L","PRM_DS_TITULO":"T","PRM_DS_DESCRICAO":"D",)"
        R"("PRM_TS_DE":"01/03/2026 00:00:00","PRM_TS_ATE":"02/03/2026 00:00:00",)"
        R"("PRM_CD_LIMITE_POR_CUPOM":1)";
    if (*GetParam().member) record += std::string(",\"PRM_CD_DIAS_SEMANA\":") + GetParam().member;
    record += "}}";
    ASSERT_TRUE(TPromocaoDao::incluir(TPromocao(record), false));
    EXPECT_EQ(value("select prm_cd_dias_semana from promocao where prm_cd_promocao = 5"),
              GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DiasSemana,
    ::testing::Values(DiasCase{"Array", "[0, 6]", "[0,6]"},
                      DiasCase{"WholeWeekArray", "[0,1,2,3,4,5,6]", "[0,1,2,3,4,5,6]"},
                      DiasCase{"Text", R"("[1,3]")", "[1,3]"},
                      // Every column is listed, so the schema's default never applies.
                      DiasCase{"Absent", "", "<null>"}, DiasCase{"Empty", R"("")", "<null>"}),
    [](const auto& info) { return std::string(info.param.name); });

// An insert the database refuses fails whole and leaves the table as it was.
struct RecusaCase {
    const char* name;
    bool storedBefore;          // the fixture's promotion is there already
    std::size_t tituloCaracteres;  // 0: the fixture's title
};

class InsertRecusado : public PromocaoTest, public ::testing::WithParamInterface<RecusaCase> {};

TEST_P(InsertRecusado, FailsAsAWholeAndIsNoUpsert) {
    if (GetParam().storedBefore) gravarPromocao(packet("promocao.json"), true);
    const std::string antes = value("select count(*) || ':' || coalesce(max(prm_ds_titulo), '') "
                                    "from promocao");
    TPromocao promocao(packet("promocao.json"));
    promocao.prm_ds_descricao = "changed";
    if (GetParam().tituloCaracteres > 0) {
        promocao.prm_ds_titulo = std::string(GetParam().tituloCaracteres, 'x');
    }
    EXPECT_THROW(TPromocaoDao::incluir(promocao, false), std::exception);
    EXPECT_EQ(value("select count(*) || ':' || coalesce(max(prm_ds_titulo), '') from promocao"),
              antes);
    EXPECT_EQ(count("promocao", "prm_ds_descricao = 'changed'"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, InsertRecusado,
                         ::testing::Values(RecusaCase{"TitleOf61Characters", false, 61},
                                           RecusaCase{"SecondInsertOfOneCode", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromocaoTest, ATitleOfSixtyCharactersFits) {
    TPromocao promocao(packet("promocao.json"));
    promocao.prm_ds_titulo = std::string(60, 'x');
    EXPECT_TRUE(TPromocaoDao::incluir(promocao, false));
}

}  // namespace
}  // namespace talvery::model::test
