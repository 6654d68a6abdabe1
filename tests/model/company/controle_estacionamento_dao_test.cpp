// The parking control record and its time bands.
#include "model/company/controle_estacionamento_dao.hpp"

#include <gtest/gtest.h>

#include "company_database.hpp"
#include "model/company/controle_estacionamento_tempo_dao.hpp"
#include "platform/database/errors.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

// Stores parking controls and their time bands through their data-access classes, then checks them
// by reading back or by plain SQL. Two foreign keys set the order of work: a control needs its
// product, which SetUp adds as number 51, and a band that names a control needs that control
// inserted first. The band price fixture derives from the control fixture to inherit both the
// product row and control(), and adds the price parameter.
class ControleEstacionamentoDaoTest : public CompanyDatabaseTest {
  protected:
    void SetUp() override {
        CompanyDatabaseTest::SetUp();
        // A control refers to its product by foreign key, so without this row control(3, 51) would
        // fail just as product 99 does below.
        conn_.exec("insert into produtos (idt, codpro) values (51, '00051')");
    }
    static TControleEstacionamento control(int id, int produto) {
        TControleEstacionamento c;
        c.cre_cd_controle_estacionamento = id;
        c.cre_ds_md5 = "md5";
        c.cre_cd_produto = produto;
        c.pro_ds_produto = "ESTACIONAMENTO";
        c.pro_cd_produto = produto;
        return c;
    }
};

TEST_F(ControleEstacionamentoDaoTest, TheControlSurvivesInsertReadUpdateAndDelete) {
    ASSERT_TRUE(TControleEstacionamentoDao::incluir(control(3, 51)));
    auto back = TControleEstacionamentoDao::Read(3);
    EXPECT_EQ(back->cre_cd_produto, 51);
    EXPECT_EQ(back->cre_ds_md5, "md5");
    // control() fills in the product's description, yet it does not come back: the round trip
    // through Read leaves it empty.
    EXPECT_TRUE(back->pro_ds_produto.empty());
    TControleEstacionamento c = control(3, 51);
    c.cre_ds_md5 = "novo";
    ASSERT_TRUE(TControleEstacionamentoDao::alterar(c));
    EXPECT_EQ(TControleEstacionamentoDao::Read(3)->cre_ds_md5, "novo");
    ASSERT_TRUE(TControleEstacionamentoDao::excluir(c));
    // Reading a deleted identifier gives an object whose identifier is 0, not a null pointer, so
    // the result can be dereferenced.
    EXPECT_EQ(TControleEstacionamentoDao::Read(3)->cre_cd_controle_estacionamento, 0);
}

TEST_F(ControleEstacionamentoDaoTest, AProductMissingLocallyFailsTheInsert) {
    EXPECT_THROW(TControleEstacionamentoDao::incluir(control(3, 99)), db::ForeignKeyViolation);
    EXPECT_EQ(count("controle_estacionamento"), 0);
}

struct BandCase {
    std::int64_t scaled;  // the price in ten-thousandths, as the property holds it
    const char* stored;   // what the two-decimal column keeps
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.scaled; }

class ControleEstacionamentoTempoDaoTest : public ControleEstacionamentoDaoTest,
                                           public ::testing::WithParamInterface<BandCase> {};

TEST_P(ControleEstacionamentoTempoDaoTest, ABandsPriceIsKeptWithTwoDecimals) {
    // The band below names control 3, so the control has to be in place first.
    ASSERT_TRUE(TControleEstacionamentoDao::incluir(control(3, 51)));
    TControleEstacionamentoTempo band;
    band.crt_cd_controle_est_tempo = 1;
    band.crt_cd_controle_estacionamento = 3;
    band.crt_cd_de = 0;
    band.crt_cd_ate = 60;
    band.crt_vl_valor = Currency::fromScaled(GetParam().scaled);
    ASSERT_TRUE(TControleEstacionamentoTempoDao::incluir(band));
    EXPECT_EQ(scalar("select crt_vl_valor from controle_estacionamento_tempo"), GetParam().stored);
}

// 123'456 stands for 12.3456 and rounds up to 12.35; 50'000 is 5 and keeps both zeros; 1 is
// 0.0001, which rounds down to 0.00 and is still accepted.
INSTANTIATE_TEST_SUITE_P(Prices, ControleEstacionamentoTempoDaoTest,
                         ::testing::Values(BandCase{123'456, "12.35"}, BandCase{50'000, "5.00"},
                                           BandCase{1, "0.00"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index,
                                                               std::to_string(p.scaled));
                         });

// No control is inserted here, so 77 matches nothing. Contrast this with a control left unset,
// which is accepted and stored as null.
TEST_F(ControleEstacionamentoDaoTest, ABandOfAnUnknownControlFailsTheInsert) {
    TControleEstacionamentoTempo band;
    band.crt_cd_controle_est_tempo = 1;
    band.crt_cd_controle_estacionamento = 77;
    EXPECT_THROW(TControleEstacionamentoTempoDao::incluir(band), db::ForeignKeyViolation);
}

// A band without a control goes in with a null control; its other zeros stay zeros.
TEST_F(ControleEstacionamentoDaoTest, ABandWithoutAControlGoesInWithANullControl) {
    TControleEstacionamentoTempo band;
    band.crt_cd_controle_est_tempo = 1;
    band.crt_cd_de = 0;
    band.crt_cd_ate = 60;
    ASSERT_TRUE(TControleEstacionamentoTempoDao::incluir(band));
    EXPECT_EQ(scalar("select coalesce(crt_cd_controle_estacionamento::text, 'null') || ':' ||"
                     " crt_cd_de || ':' || crt_cd_ate || ':' || crt_vl_valor"
                     " from controle_estacionamento_tempo"),
              "null:0:60:0.00");
}

}  // namespace
}  // namespace talvery::model::test
