// Fuelings through their data-access class on a site schema: the pending lists, the restore as
// the step runs it, the derived timestamp and the integrity test.
#include "model/fuel/abastecimento_dao.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "framework/persistence/utils_list.hpp"
#include "fuel_database.hpp"

namespace talvery::model::test {
namespace {

using persistence::TUtilsList;

// One row per (state code, sent flag) pair the table can hold, and the list it belongs to.
struct PendingRow {
    // Key of the seeded row, and what the lists are compared by. It must stay unique in the table
    // below.
    int controle;
    // An empty optional seeds a null column, which is a different state from one holding a letter.
    std::optional<std::string> imprimiu;
    std::optional<std::string> vintoraweb;
    char list;  // 'P' pending upload, 'F', 'U', 'E' pending removal, '-' none
};

// Rows 1 and 2 show that a null sent flag and an 'N' both count as unsent while the state is null.
// The other three lists need the same letter in both columns: row 5 (F, F) is pending, row 8 (F,
// S) no longer is. Rows 9 to 11 have an unsent flag but a state of their own, so they belong to no
// list.
const std::vector<PendingRow> kPendingRows = {
    {1, std::nullopt, std::nullopt, 'P'}, {2, std::nullopt, "N", 'P'},
    {3, std::nullopt, "S", '-'},          {4, std::nullopt, "F", '-'},
    {5, "F", "F", 'F'},                   {6, "U", "U", 'U'},
    {7, "E", "E", 'E'},                   {8, "F", "S", '-'},
    {9, "S", "N", '-'},                   {10, "A", std::nullopt, '-'},
    {11, "X", "N", '-'},
};

// Gives the keys marked with one list letter, so 'P' yields {1, 2} and 'F' yields {5}. A letter no
// row carries yields an empty set.
std::set<int> expectedIn(char list) {
    std::set<int> out;
    for (const auto& r : kPendingRows) {
        if (r.list == list) out.insert(r.controle);
    }
    return out;
}

class PendingListsTest : public FuelDatabaseTest {
  protected:
    void SetUp() override {
        // The override replaces the base set-up, so it has to be called here, ahead of the
        // seeding.
        FuelDatabaseTest::SetUp();
        for (const auto& r : kPendingRows) seedFueling(r.controle, r.imprimiu, r.vintoraweb);
    }
};

// Whole sets are compared, so a row missing from its list and a row that strayed into it both
// fail. That also covers the '-' rows, which would show up as extras.
TEST_F(PendingListsTest, EachStatePairIsInExactlyItsList) {
    EXPECT_EQ(codes(TAbastecimentoDao::getAbastecimentosPendentes()), expectedIn('P'));
    EXPECT_EQ(codes(TAbastecimentoDao::getAbastecimentosPendentesFracionados()), expectedIn('F'));
    EXPECT_EQ(codes(TAbastecimentoDao::getAbastecimentosPendentesUnificados()), expectedIn('U'));
    EXPECT_EQ(codes(TAbastecimentoDao::getAbastecimentosPendentesExcluidos()), expectedIn('E'));
    // The list statement is logged translated, with the table's columns.
    ASSERT_FALSE(logged("ABASTECIMENTOS.imprimiu  is null").empty());
    // The class name must be gone from the logged statements. The assertion before this one proves
    // the list statement was logged at all; on an empty log this check would pass without meaning
    // anything.
    EXPECT_TRUE(logged("TAbastecimento").empty());
}

TEST_F(FuelDatabaseTest, AnEmptyTableGivesEmptyListsAndNoRecordText) {
    EXPECT_TRUE(TAbastecimentoDao::getAbastecimentosPendentes().empty());
    EXPECT_TRUE(TAbastecimentoDao::getAbastecimentosPendentesExcluidos().empty());
    EXPECT_FALSE(TAbastecimentoDao::existeComEssaStringFull("qualquer"));
}

// The restore of the fueling synchronisation on an empty table: every fueling of the cloud's
// list whose record text is not stored yet goes in as sent, with the code it carries.
void restaurar(const std::string& pacote) {
    // Takes both packet forms used below, the object array and the column list with rows.
    auto fuelings = TUtilsList<TAbastecimento>::loadFromJson(pacote);
    for (auto& f : fuelings) {
        // The lookup runs inside the loop, after the earlier inserts, so it also catches a text
        // repeated within one packet: 57 is stored first, then 58 with the same text is skipped.
        if (TAbastecimentoDao::existeComEssaStringFull(f->abt_ds_string_full)) continue;
        // Set after the load, so it overrides whatever flag the packet carried.
        f->abt_fl_enviado = "S";
        TAbastecimentoDao::incluir(*f, false);
    }
}

// Holds a single quote, double quotes and something that looks like a class and field name. Stored
// unchanged, it shows that neither the quoting nor the translation of names into columns touches a
// value.
constexpr const char* kQuoted = R"(O'Brien "bico" TAbastecimento.abt_ds_bico)";

struct RestoreCase {
    const char* name;
    std::string packet;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the struct. Without it a failing case is printed as raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class RestoreTest : public FuelDatabaseTest, public ::testing::WithParamInterface<RestoreCase> {};

// Each packet carries 57, 58 and 9, and 58 repeats the text of 57. Two rows must remain, 9 and 57.
TEST_P(RestoreTest, InsertsTheFirstOfARecordTextWithItsOwnCodeAsSent) {
    restaurar(GetParam().packet);

    const auto r = conn_.exec(
        "select controle, vintoraweb, litros::text, string_full, imprimiu from abastecimentos "
        "order by controle");
    // Fatal on purpose: the reads below address row 1 and would make no sense with fewer rows.
    ASSERT_EQ(r.rows(), 2);
    // The keys sort as numbers, so 9 comes before 57 although the packet lists it last.
    EXPECT_EQ(r.getText(0, 0), "9");
    EXPECT_EQ(r.getText(0, 3), kQuoted);
    // The generated key (the highest code + 1) never replaces the code the fueling carries.
    EXPECT_EQ(r.getText(1, 0), "57");
    // The object packet says "N" for this fueling and the column packet has no such field; both
    // must end as sent.
    EXPECT_EQ(r.getText(1, 1), "S");
    // The column keeps four decimals, so 12.5 reads back as 12.5000.
    EXPECT_EQ(r.getText(1, 2), "12.5000");
    EXPECT_EQ(r.getText(1, 3), "BICO01;12.5");
    // A null state also shows that the table did not mark the row as a duplicate.
    EXPECT_TRUE(r.isNull(1, 4));
    EXPECT_TRUE(TAbastecimentoDao::existeComEssaStringFull(kQuoted));
    // Fragments of a stored text are no match; the lookup compares the full text.
    EXPECT_FALSE(TAbastecimentoDao::existeComEssaStringFull("TAbastecimento.abt_ds_bico"));
    EXPECT_FALSE(TAbastecimentoDao::existeComEssaStringFull("O'Brien"));
}

// Must describe the same three fuelings as camDadPacket, because one set of assertions checks
// both. The lowest code comes last, so packet order and key order differ.
std::string objPacket() {
    return std::string(R"({"RET":"0","OBJ":[)") +
           R"({"ABT_CD_REFERENCIA":57,"ABT_VL_VOLUME_ABASTECIDO":12.5,)"
           R"("ABT_DS_STRING_FULL":"BICO01;12.5","ABT_FL_ENVIADO":"N"},)"
           R"({"ABT_CD_REFERENCIA":58,"ABT_VL_VOLUME_ABASTECIDO":7,)"
           R"("ABT_DS_STRING_FULL":"BICO01;12.5"},)"
           R"({"ABT_CD_REFERENCIA":9,"ABT_VL_VOLUME_ABASTECIDO":1,)"
           R"("ABT_DS_STRING_FULL":"O'Brien \"bico\" TAbastecimento.abt_ds_bico"}]})";
}

// CAM names the fields once, here in lower case, and each DAD row supplies the values by position.
// The order inside a row must therefore follow CAM.
std::string camDadPacket() {
    return std::string(R"({"RET":"0","CAM":["abt_cd_referencia","abt_vl_volume_abastecido",)") +
           R"("abt_ds_string_full"],"DAD":[[57,12.5,"BICO01;12.5"],[58,7,"BICO01;12.5"],)"
           R"([9,1,"O'Brien \"bico\" TAbastecimento.abt_ds_bico"]]})";
}

INSTANTIATE_TEST_SUITE_P(PacketForms, RestoreTest,
                         ::testing::Values(RestoreCase{"ObjArray", objPacket()},
                                           RestoreCase{"CamDad", camDadPacket()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FuelDatabaseTest, ReadOfAMissingCodeGivesAnEmptyFueling) {
    seedFueling(3, std::nullopt, std::nullopt);
    // A miss still returns an object that can be read; the code 0 is what tells it from a found
    // fueling.
    const auto missing = TAbastecimentoDao::Read(404);
    EXPECT_EQ(missing->abt_cd_referencia, 0);
    EXPECT_TRUE(missing->abt_ds_string_full.empty());
    EXPECT_TRUE(missing->tan_ds_referencia.empty());
    EXPECT_TRUE(missing->abt_ts_abastecimento.isZero());
}

// 10/03/2025 14:30:00 and a later 11/03/2025 08:00:00.
const double kDia = *tryEncodeDate(2025, 3, 10);
// A time is a fraction of a day, here 14.5 / 24 or about 0.604, so adding it to a date gives the
// full timestamp.
const double kHora = *tryEncodeTime(14, 30, 0, 0);
const double kOutro = *tryEncodeDate(2025, 3, 11) + *tryEncodeTime(8, 0, 0, 0);

struct TimestampCase {
    const char* name;
    const char* packet;
    double expected;
};

void PrintTo(const TimestampCase& c, std::ostream* os) { *os << c.name; }

// Needs no database: the packet alone decides the timestamp.
class TimestampTest : public ::testing::TestWithParam<TimestampCase> {};

// The keys take effect in packet order. A date or time key derives the timestamp again, while a
// timestamp key sets it directly, so the last one wins: 11/03 08:00 followed by date and time keys
// ends as 10/03 14:30.
TEST_P(TimestampTest, FollowsDateAndTimeUnlessALaterTimestampKeyComes) {
    const TAbastecimento f{std::string_view(GetParam().packet)};
    // The value is a sum of binary fractions, so it is compared within a few units of rounding and
    // not bit by bit.
    EXPECT_DOUBLE_EQ(f.abt_ts_abastecimento.days(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Packets, TimestampTest,
    ::testing::Values(
        TimestampCase{"DateThenTime",
                      R"({"OBJ":{"abt_dt_abastecimento":"10/03/2025",)"
                      R"("abt_tm_abastecimento":"14:30:00"}})",
                      kDia + kHora},
        TimestampCase{"TimeThenDate",
                      R"({"OBJ":{"abt_tm_abastecimento":"14:30:00",)"
                      R"("abt_dt_abastecimento":"10/03/2025"}})",
                      kDia + kHora},
        TimestampCase{"LaterTimestampKeyWins",
                      R"({"OBJ":{"abt_dt_abastecimento":"10/03/2025","abt_tm_abastecimento":)"
                      R"("14:30:00","abt_ts_abastecimento":"11/03/2025 08:00:00"}})",
                      kOutro},
        TimestampCase{"EarlierTimestampKeyIsReplaced",
                      R"({"OBJ":{"abt_ts_abastecimento":"11/03/2025 08:00:00",)"
                      R"("abt_dt_abastecimento":"10/03/2025","abt_tm_abastecimento":"14:30:00"}})",
                      kDia + kHora}),
    [](const auto& info) { return std::string(info.param.name); });

// Relies on seedFueling storing 10/03/2025 and 14:30:00. The single read and the list must both
// derive the timestamp from those columns.
TEST_F(FuelDatabaseTest, ARowReadBackCarriesItsTimestamp) {
    seedFueling(4, std::nullopt, std::nullopt);
    EXPECT_DOUBLE_EQ(TAbastecimentoDao::Read(4)->abt_ts_abastecimento.days(), kDia + kHora);
    const auto pending = TAbastecimentoDao::getAbastecimentosPendentes();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_DOUBLE_EQ(pending[0]->abt_ts_abastecimento.days(), kDia + kHora);
}

// The integrity test: the stored digest against the row as it now stands.
struct IntegrityCase {
    const char* name;
    // When false, fueling 21 gets no digest row and nullDigest has no effect.
    bool digestRow;
    bool nullDigest;
    const char* change;  // run after the digest was stored; empty for none
    bool violado;
};

void PrintTo(const IntegrityCase& c, std::ostream* os) { *os << c.name; }

class IntegrityTest : public FuelDatabaseTest,
                      public ::testing::WithParamInterface<IntegrityCase> {};

// The digest is stored before the change runs, so it describes the row as seeded and any later
// update makes the two differ.
TEST_P(IntegrityTest, IsViolatedOnlyWhenTheStoredDigestDiffers) {
    const auto& c = GetParam();
    seedFueling(21, std::nullopt, std::nullopt);
    seedFueling(22, std::nullopt, std::nullopt);
    // Another fueling's digest row never counts for this one.
    storeDigest(22, "00000000000000000000000000000000");
    if (c.digestRow) storeDigest(21, c.nullDigest ? std::nullopt : std::optional(digestOf(21, kSalt)));
    if (*c.change) conn_.exec(c.change);
    // The fixture's own digest call was given the salt, so its statements are dropped here. The
    // loop at the end then looks only at what isViolado logged.
    log_.clear();

    TAbastecimento f;
    // Only the code is filled in. The matching case still reads false, so the digest is taken from
    // the stored row and not from this object.
    f.abt_cd_referencia = 21;
    EXPECT_EQ(TAbastecimentoDao::isViolado(f), c.violado);
    for (const auto& line : log_) EXPECT_EQ(line.find(kSalt), std::string::npos) << line;
}

// A null digest reads as not violated even after a change. A change to motivo_erro counts although
// the class does not map that column, so the digest covers more than the mapped fields.
INSTANTIATE_TEST_SUITE_P(
    Digests, IntegrityTest,
    ::testing::Values(
        IntegrityCase{"NoDigestRow", false, false, "", false},
        IntegrityCase{"NullDigest", true, true, "", false},
        IntegrityCase{"MatchingDigest", true, false, "", false},
        IntegrityCase{"MappedColumnChanged", true, false,
                      "update abastecimentos set turno = 3 where controle = 21", true},
        IntegrityCase{"UnmappedColumnChanged", true, false,
                      "update abastecimentos set motivo_erro = 'bico travado' where controle = 21",
                      true},
        IntegrityCase{"NullDigestAfterAChange", true, true,
                      "update abastecimentos set turno = 3 where controle = 21", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FuelDatabaseTest, AMissingFuelingIsNotViolated) {
    // The digest row exists but the fueling does not, so there is nothing to compare it with.
    storeDigest(30, "00000000000000000000000000000000");
    TAbastecimento f;
    f.abt_cd_referencia = 30;
    EXPECT_FALSE(TAbastecimentoDao::isViolado(f));
}

// Without a salt no digest is made: the test is not run and reads false, whatever the digest.
TEST_F(FuelDatabaseTest, WithoutASaltTheIntegrityTestIsNotMade) {
    seedFueling(21, std::nullopt, std::nullopt);
    storeDigest(21, "00000000000000000000000000000000");
    TAbastecimento f;
    f.abt_cd_referencia = 21;
    // Proves the same call reads true while a salt is set, so the false results below can only
    // come from its removal.
    ASSERT_TRUE(TAbastecimentoDao::isViolado(f));
    // No statement runs: one would fail without the digest table.
    conn_.exec("drop table cripto");
    // An empty function and, further down, a function returning empty text are two ways of having
    // no salt; both must switch the test off.
    TAbastecimentoDao::definirSalIntegridade({});
    EXPECT_FALSE(TAbastecimentoDao::isViolado(f));
    TAbastecimentoDao::definirSalIntegridade([] { return std::string(); });
    EXPECT_FALSE(TAbastecimentoDao::isViolado(f));
}

TEST_F(FuelDatabaseTest, AFailedIntegrityTestDoesNotShowTheSalt) {
    seedFueling(21, std::nullopt, std::nullopt);
    // Makes the statement of the integrity test fail, since an error text may quote the statement
    // that caused it.
    conn_.exec("drop table cripto");
    TAbastecimento f;
    f.abt_cd_referencia = 21;
    try {
        TAbastecimentoDao::isViolado(f);
        // Without this line the test would pass when nothing is thrown. It records a failure and
        // does not throw, so the handler below is not involved.
        ADD_FAILURE() << "no error without the digest table";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).find(kSalt), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace talvery::model::test
