// Pump substitutions and pump closings through their data-access classes on a site schema: the
// nozzle lookup of a substitution read from its row, its intervention timestamp and JSON form,
// and the closing of one shift and nozzle.
#include "model/fuel/bomba_substituicao.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/persistence/local_context.hpp"
#include "fuel_database.hpp"
#include "json/json.hpp"
#include "model/fuel/bico.hpp"
#include "model/fuel/fecha_bomba.hpp"
#include "platform/database/errors.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

class SubstituicaoTest : public FuelDatabaseTest {
  protected:
    void SetUp() override {
        FuelDatabaseTest::SetUp();
        // A nozzle with its cloud identifier and pump, and one the cloud never identified.
        execute("insert into bombas (idt, codbom, ilha) values (7, '01', 3), (0, '02', 4), "
                "(8, '0''1', 5)");
    }

    // Here enviado goes into the statement as written, which lets the default be the keyword null;
    // a text value would have to bring its own quotes. The code goes through quoted.
    void seedSubstitution(int id, const std::string& codbom, const std::string& enviado = "null",
                          const std::string& hora = "10:11:12") {
        execute("insert into bombas_substituicao (id_bombas_substituicao, codbom,"
                " encerrante_antes, encerrante_depois, data, hora, motivo, nome_interventor,"
                " enviado) values (" + std::to_string(id) + ", " + quoted(codbom) +
                ", 100.5, 120.25, '2025-03-04', '" + hora + "', 'troca', 'Ana', " + enviado +
                ")");
    }

    // A text literal of the test's own fixture rows, quotes doubled.
    static std::string quoted(const std::string& text) {
        std::string out = "'";
        // The code 0'1 becomes '0''1'.
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
};

// A zero means that no identifier is expected, neither in the object nor in its JSON form.
struct LookupCase {
    const char* name;
    const char* codbom;
    int bico;   // expected bib_cd_bico
    int bomba;  // expected boi_cd_bomba
};

class SubstituicaoLookupTest : public SubstituicaoTest,
                               public ::testing::WithParamInterface<LookupCase> {};

TEST_P(SubstituicaoLookupTest, ARowReadCarriesTheNozzlesCloudIdentifiers) {
    const LookupCase& c = GetParam();
    seedSubstitution(1, c.codbom);
    // Only codbom is stored with the substitution; the two identifiers come from the nozzle table
    // while the row is read.
    const auto s = TBombaSubstituicaoDao::Read(1);
    ASSERT_EQ(s->boi_cd_numero, 1);
    EXPECT_EQ(s->bib_ds_bico, c.codbom);
    EXPECT_EQ(s->bib_cd_bico, c.bico);
    EXPECT_EQ(s->boi_cd_bomba, c.bomba);

    const json::Value obj = s->AsJsonObject();
    // An identifier of 0 is left out of the JSON object altogether and is not sent as a zero.
    EXPECT_EQ(obj.has("BIB_CD_BICO"), c.bico > 0);
    EXPECT_EQ(obj.has("BOI_CD_BOMBA"), c.bomba > 0);
    if (c.bico > 0) {
        EXPECT_EQ(obj.find("BIB_CD_BICO")->text(), std::to_string(c.bico));
        EXPECT_EQ(obj.find("BOI_CD_BOMBA")->text(), std::to_string(c.bomba));
    }
}

// Nozzle 02 does have pump 4 in its row, but its idt is 0, so the lookup yields neither
// identifier. It then looks just like a code that no nozzle has.
INSTANTIATE_TEST_SUITE_P(
    Nozzles, SubstituicaoLookupTest,
    ::testing::Values(LookupCase{"Identified", "01", 7, 3},
                      LookupCase{"WithoutCloudIdentifier", "02", 0, 0},
                      LookupCase{"NoSuchNozzle", "99", 0, 0},
                      LookupCase{"QuotedCode", "0'1", 8, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Midnight changes only the outgoing text: the timestamp stays at the bare date, while the time
// goes out as 00:00:01.
TEST_F(SubstituicaoTest, TheInterventionIsTheDatePlusTheTimeAndMidnightGoesOutAsOneSecond) {
    seedSubstitution(1, "01", "null", "10:11:12");
    seedSubstitution(2, "01", "null", "00:00:00");
    const double dia = *tryEncodeDate(2025, 3, 4);

    const auto s = TBombaSubstituicaoDao::Read(1);
    EXPECT_EQ(s->boi_ts_intervencao, TDateTime(dia + *tryEncodeTime(10, 11, 12, 0)));
    const json::Value obj = s->AsJsonObject();
    ASSERT_TRUE(obj.has("BOI_TS_INTERVENCAO"));
    EXPECT_EQ(obj.find("BOI_TS_INTERVENCAO_HORA")->text(), "10:11:12");

    const auto meiaNoite = TBombaSubstituicaoDao::Read(2);
    EXPECT_EQ(meiaNoite->boi_ts_intervencao, TDateTime(dia));
    EXPECT_EQ(meiaNoite->AsJsonObject().find("BOI_TS_INTERVENCAO_HORA")->text(), "00:00:01");

    // The same whichever of the two setters runs last.
    TBombaSubstituicao manual;
    // The time is set while there is no date yet, and setting the date afterwards must keep it.
    manual.setBoiTsIntervencaoHora(TTime(*tryEncodeTime(10, 11, 12, 0)));
    manual.setBoiTsIntervencaoData(TDate(dia));
    EXPECT_EQ(manual.boi_ts_intervencao, s->boi_ts_intervencao);
}

TEST_F(SubstituicaoTest, WithoutALocalConnectionTheNozzleLookupFails) {
    // The setter does the nozzle lookup itself, so even filling the field by hand needs a local
    // connection, and without one it throws instead of leaving the identifiers at 0.
    persistence::LocalContext::clear();
    TBombaSubstituicao s;
    EXPECT_THROW(s.setBibDsBico("01"), db::UsageError);
}

class FechaBombaTest : public FuelDatabaseTest {};

TEST_F(FechaBombaTest, TheClosingOfThatDateShiftAndNozzleWithoutAPriceChangeIsRead) {
    // Month-first: a date written as day/month text would find the 3rd of April.
    execute("set datestyle to 'SQL, MDY'");
    // Row 2 is the one to find. The others each differ from it in one respect: 1 has a price
    // change, 3 has day and month swapped, 4 another shift, 5 another nozzle, and 6 a shift
    // containing a quote.
    execute("insert into fechabomba (controle, dtmov, turno, codbom, altera_preco, enclts) values"
            " (1, '2025-03-04', '1', '01', 'S', 10), (2, '2025-03-04', '1', '01', null, 20),"
            " (3, '2025-04-03', '1', '01', null, 30), (4, '2025-03-04', '2', '01', null, 40),"
            " (5, '2025-03-04', '1', '02', null, 50), (6, '2025-03-04', '1''', '01', null, 60)");
    const TDate dia(*tryEncodeDate(2025, 3, 4));

    const auto found = TFechaBombaDao::read("1", "01", dia);
    EXPECT_EQ(found->enc_cd_encerrante, 2);
    EXPECT_EQ(found->enc_vl_fechamento, 20);
    EXPECT_EQ(found->enc_dt_movimento, dia);
    EXPECT_EQ(TFechaBombaDao::read("1'", "01", dia)->enc_cd_encerrante, 6);
    // A miss in shift, nozzle or date gives an empty closing, recognised by key 0 or an empty
    // nozzle code.
    EXPECT_EQ(TFechaBombaDao::read("3", "01", dia)->enc_cd_encerrante, 0);
    EXPECT_EQ(TFechaBombaDao::read("1", "03", dia)->enc_cd_encerrante, 0);
    EXPECT_EQ(TFechaBombaDao::read("1", "01", TDate(*tryEncodeDate(2025, 3, 5)))->enc_cd_bico, "");

    // A new closing takes the key after the highest.
    TFechaBomba novo;
    // No key is set here; with 6 as the highest stored one, the insert must choose 7.
    novo.enc_ds_turno = "9";
    ASSERT_TRUE(TFechaBombaDao::incluir(novo));
    EXPECT_EQ(scalar("select controle from fechabomba where turno = '9'"), "7");
}

}  // namespace
}  // namespace talvery::model::test
