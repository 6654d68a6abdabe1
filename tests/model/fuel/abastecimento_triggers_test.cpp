// The state rules the script lists install on ABASTECIMENTOS: which change of the state code
// the table accepts, the duplicate record text on insert, and no deletion.
#include <gtest/gtest.h>

#include <string>

#include "fuel_database.hpp"
#include "platform/database/errors.hpp"

namespace talvery::model::test {
namespace {

// The texts are tested by their first character, so "none" has to be an empty string and never a
// null pointer.
struct StateChange {
    const char* name;
    const char* from;    // the row's state code before, "" for null
    const char* seed;    // rows that make the change valid; empty for none
    const char* update;  // the SET list of the change
    const char* error;   // the refusal's message, empty when accepted
};

void PrintTo(const StateChange& c, std::ostream* os) { *os << c.name; }

class StateChangeTest : public FuelDatabaseTest,
                        public ::testing::WithParamInterface<StateChange> {};

TEST_P(StateChangeTest, IsAcceptedOnlyWithWhatItsCodeRequires) {
    const auto& c = GetParam();
    // An empty starting code is turned into a real null, because the open state is null and not
    // empty text. Row 40 is the one each seed and update refers to.
    seedFueling(40, *c.from ? std::optional<std::string>(c.from) : std::nullopt, "N");
    // Runs between the insert of row 40 and its change, so the supporting row is there when the
    // rule looks for it.
    if (*c.seed) conn_.exec(c.seed);
    const std::string update =
        std::string("update abastecimentos set ") + c.update + " where controle = 40";
    // An accepted change ends here; the rest of the test expects a refusal.
    if (*c.error == '\0') {
        EXPECT_NO_THROW(conn_.exec(update));
        return;
    }
    try {
        conn_.exec(update);
        ADD_FAILURE() << "accepted";
    } catch (const db::DatabaseError& e) {
        // Looks for the message inside the error text, since the database layer may add its own
        // words around it.
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

// Most codes appear twice, once refused and once with what they require: a sale item, a
// calibration record, a part whose controle_origem is 40, or a flag or reason set in the same
// update. 'Z' is refused as a new code but accepted when the row already holds it, so the rule
// looks at changes of the code and not at every update.
INSTANTIATE_TEST_SUITE_P(
    Codes, StateChangeTest,
    ::testing::Values(
        StateChange{"SettledWithoutSaleItem", "", "", "imprimiu = 'S'",
                    "Quitação do abastecimento com dados invalidos"},
        StateChange{"SettledWithSaleItem", "", "insert into itemped (idabast) values (40)",
                    "imprimiu = 'S'", ""},
        StateChange{"CalibrationWithoutRecord", "", "", "imprimiu = 'A'",
                    "Afericao com dados invalidos"},
        StateChange{"CalibrationWithRecord", "",
                    "insert into afericao (afe_cd_abastecimento) values (40)", "imprimiu = 'A'",
                    ""},
        StateChange{"SplitWithoutParts", "", "", "imprimiu = 'F'",
                    "Fracionamento com dados invalidos"},
        StateChange{"SplitWithParts", "",
                    "insert into abastecimentos (controle, controle_origem) values (41, 40)",
                    "imprimiu = 'F'", ""},
        StateChange{"MergedWithoutItsFlag", "", "", "imprimiu = 'U'", "Erro"},
        StateChange{"MergedWithItsFlag", "", "", "imprimiu = 'U', vintoraweb = 'U'", ""},
        StateChange{"DeletedWithItsFlag", "", "", "imprimiu = 'E', vintoraweb = 'E'", ""},
        StateChange{"ErrorWithoutReason", "", "", "imprimiu = 'X'", "Erro"},
        StateChange{"ErrorWithReason", "", "", "imprimiu = 'X', motivo_erro = 'sem bico'", ""},
        StateChange{"UnknownCode", "", "", "imprimiu = 'Z'", "Erro"},
        // Reopened (a cancelled sale): the open state requires nothing.
        StateChange{"BackToOpen", "S", "", "imprimiu = null", ""},
        StateChange{"SameCodeAgain", "Z", "", "imprimiu = 'Z', turno = 5", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The duplicate is not refused: both inserts succeed, and the second row is stored with state X
// while the first stays open.
TEST_F(FuelDatabaseTest, ASecondInsertOfARecordTextIsMarkedAsError) {
    TAbastecimento f;
    f.abt_cd_referencia = 1;
    f.abt_ds_string_full = "BICO02;30.0";
    ASSERT_TRUE(TAbastecimentoDao::incluir(f));
    f.abt_cd_referencia = 2;
    ASSERT_TRUE(TAbastecimentoDao::incluir(f));
    // A null state column reads back as empty text.
    EXPECT_EQ(TAbastecimentoDao::Read(1)->abt_fl_imprimiu, "");
    EXPECT_EQ(TAbastecimentoDao::Read(2)->abt_fl_imprimiu, "X");
}

TEST_F(FuelDatabaseTest, FuelingsAreNeverDeletedAndEveryChangeIsAudited) {
    seedFueling(50, std::nullopt, std::nullopt);
    EXPECT_THROW(conn_.exec("delete from abastecimentos where controle = 50"), db::DatabaseError);
    EXPECT_EQ(count("abastecimentos"), 1);
    // The single audit row belongs to the insert of the seed; the refused deletion leaves none
    // behind.
    EXPECT_EQ(count("audit.abastecimentos_audit", "(row_log->>'controle')::int = 50"), 1);
}

}  // namespace
}  // namespace talvery::model::test
