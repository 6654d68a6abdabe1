// The script lists run on the base site schema of a real server: the catalogue's tables and
// columns result, a second run changes nothing, and the installed database logic holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "service/schema/catalogue_check.hpp"
#include "service/schema/script_lists.hpp"
#include "support/case_name.hpp"
#include "support/database_test.hpp"

namespace talvery::schema {
namespace {

// Runs the three script lists, joined here into one sequence, against a real PostgreSQL database
// and compares the schema that results. SchemaDatabaseTest loads the base schema, runs ranges of
// 1-based positions and collects the positions that failed without stopping. Later entries build
// on earlier ones, so a test has to call loadBase first and then run the entries in order.
// SchemaLogicTest does this in SetUp and adds one fueling, on which its tests exercise the
// installed triggers and rules.
std::vector<std::string> allEntries() {
    std::vector<std::string> v = list1();
    for (auto* part : {list2, list3}) {
        auto more = part();
        v.insert(v.end(), more.begin(), more.end());
    }
    return v;
}

// The Firebird-only forms of the opening block, which PostgreSQL rejects.
bool isFirebirdForm(const std::string& s) {
    for (const char* mark : {"RDB$", "SIM_NAO", "INTEIRO", "CHAR_5", "WIN1252", "BLOB SUB_TYPE", "GENERATOR",
                             "CREATE PROCEDURE", "CREATE EXCEPTION", "CREATE OR ALTER TRIGGER", "position 0"})
        if (s.find(mark) != std::string::npos) return true;
    return false;
}
// Tells whether an entry may fail, not that it must. The positions in words hold texts that aren't
// SQL. Those in repeats add a column that position 548 has already added, so they fail because it
// exists. Blank entries and the dashes are accepted wherever they stand.
bool isExpectedFailure(std::size_t position, const std::string& s) {
    static const std::set<std::size_t> words{686, 735, 743, 744, 868, 869};
    static const std::set<std::size_t> repeats{558, 564, 578, 656};
    return (position <= kOpeningBlockSize && isFirebirdForm(s)) || words.count(position) ||
           repeats.count(position) || s.empty() || s == " " || s == "-----";
}

class SchemaDatabaseTest : public test::DatabaseTest {
protected:
    void loadBase() { conn_.exec(std::string(baseSiteSchema())); }
    // Runs entries from..to (1-based), each as its own statement; returns the failing positions.
    std::vector<std::size_t> run(std::size_t from, std::size_t to) {
        // Built on the first call and shared by all later ones, since the lists don't change
        // during the run. Position p is entries[p - 1], and a from greater than to, as in run(1,
        // 0), runs nothing.
        static const std::vector<std::string> entries = allEntries();
        std::vector<std::size_t> failed;
        for (std::size_t p = from; p <= to; ++p) {
            try {
                conn_.exec(entries[p - 1]);
            } catch (const std::exception&) {
                // The failure is only noted, because some entries are expected to fail and the
                // ones after them must still run.
                failed.push_back(p);
            }
        }
        return failed;
    }
    std::string snapshot() { return test::schemaSnapshot(conn_); }
};

TEST_F(SchemaDatabaseTest, FullRunFailsOnlyOnExpectedEntries) {
    loadBase();
    static const std::vector<std::string> entries = allEntries();
    std::size_t firebird = 0;
    for (std::size_t p : run(1, kTotalEntries)) {
        EXPECT_TRUE(isExpectedFailure(p, entries[p - 1])) << "position " << p << ": " << entries[p - 1];
        // The comparison adds 1 for a failure inside the opening block and 0 otherwise. The exact
        // total of 43 also catches an entry there that begins or ceases to fail, which the check
        // above would let through.
        firebird += p <= kOpeningBlockSize;
    }
    EXPECT_EQ(firebird, 43u);
}

TEST_F(SchemaDatabaseTest, FullRunGivesTheCatalogue) {
    loadBase();
    run(1, kTotalEntries);
    // The lower bound guards against a catalogue that is empty or can't be read to its end, where
    // few or no comparisons would be made.
    EXPECT_GT(test::expectCatalogue(conn_, TALVERY_SCHEMA_CATALOGUE), 1400u);
}

// A counter stored by an earlier release: the rest of the lists brings the database to the same end.
class FromCounter : public SchemaDatabaseTest, public ::testing::WithParamInterface<std::size_t> {};
TEST_P(FromCounter, EndsInTheSameSchema) {
    loadBase();
    run(1, kTotalEntries);
    const std::string reference = snapshot();
    // Everything has to go before the second pass, otherwise the objects of the reference run
    // would still be there and the comparison would prove nothing. The public schema is created
    // again because the base schema is loaded into it.
    conn_.exec("drop schema public cascade; drop schema if exists audit cascade; drop schema if exists movimento cascade;"
               " create schema public");
    loadBase();
    run(1, GetParam());
    // With the parameter 300 the first call runs 1 to 300 and this one 301 to the end. With 0 the
    // first call does nothing and this one runs all of them.
    run(GetParam() + 1, kTotalEntries);
    EXPECT_EQ(snapshot(), reference);
}
INSTANTIATE_TEST_SUITE_P(Counters, FromCounter, ::testing::Values(0, 300, 626, 700, 1000, 1483),
                         talvery::test::valueName<std::size_t>);

TEST_F(SchemaDatabaseTest, SecondRunChangesNothing) {
    loadBase();
    run(1, kTotalEntries);
    const std::string first = snapshot();
    run(1, kTotalEntries);
    EXPECT_EQ(snapshot(), first);
}

class SchemaLogicTest : public SchemaDatabaseTest {
protected:
    void SetUp() override {
        SchemaDatabaseTest::SetUp();
        loadBase();
        run(1, kTotalEntries);
        // The tests below rely on this row: controle 1 with 10 litres at 5, total 50, and the
        // record text 'R1'.
        conn_.exec("insert into abastecimentos (controle, litros, total, pu, string_full) values (1, 10, 50, 5, 'R1')");
    }
};

TEST_F(SchemaLogicTest, FuelingsCannotBeDeletedEvenByPostgres) {
    EXPECT_THROW(conn_.exec("delete from abastecimentos where controle = 1"), std::exception);
}

TEST_F(SchemaLogicTest, AmountsChangeOnlyAsSupport) {
    EXPECT_THROW(conn_.exec("update abastecimentos set litros = 11 where controle = 1"), std::exception);
    // After set role the server checks rights as suporte, so the grants must be given while the
    // original role is still active.
    conn_.exec("grant all on abastecimentos, itemped, afericao to suporte");
    conn_.exec("grant usage on schema audit to suporte");
    conn_.exec("set role suporte");
    conn_.exec("update abastecimentos set litros = 11 where controle = 1");
    // The original role is restored so that the read below doesn't depend on the rights of
    // suporte.
    conn_.exec("reset role");
    EXPECT_EQ(conn_.exec("select litros::int from abastecimentos where controle = 1").getText(0, 0), "11");
}

TEST_F(SchemaLogicTest, DuplicateRecordIsMarkedX) {
    // The new row repeats the string_full of the row from SetUp under another controle, which is
    // what makes it a duplicate.
    conn_.exec("insert into abastecimentos (controle, string_full) values (2, 'R1')");
    EXPECT_EQ(conn_.exec("select imprimiu from abastecimentos where controle = 2").getText(0, 0), "X");
}

struct StateCase {
    std::string set;
    bool accepted;
};
class FuelingStates : public SchemaLogicTest, public ::testing::WithParamInterface<StateCase> {};
TEST_P(FuelingStates, FollowTheRules) {
    const std::string sql = "update abastecimentos set " + GetParam().set + " where controle = 1";
    if (GetParam().accepted) EXPECT_NO_THROW(conn_.exec(sql));
    else EXPECT_THROW(conn_.exec(sql), std::exception);
}
// Each case starts from the fresh row of SetUp. 'X' is refused alone but accepted together with a
// motivo_erro, and 'U' is refused alone but accepted when vintoraweb becomes 'U' in the same
// statement. The other four values are refused when set alone.
INSTANTIATE_TEST_SUITE_P(Rules, FuelingStates,
                         ::testing::Values(StateCase{"imprimiu = 'X'", false},
                                           StateCase{"imprimiu = 'X', motivo_erro = 'dup'", true},
                                           StateCase{"imprimiu = 'U'", false},
                                           StateCase{"imprimiu = 'U', vintoraweb = 'U'", true},
                                           StateCase{"imprimiu = 'Q'", false},
                                           StateCase{"imprimiu = 'S'", false},
                                           StateCase{"imprimiu = 'A'", false},
                                           StateCase{"imprimiu = 'F'", false}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.set);
                         });

TEST_F(SchemaLogicTest, ChangesOfRestaurantItemsAreAudited) {
    conn_.exec("insert into restaurante_itens (mesa, codpro) values (1, 'P1')");
    conn_.exec("update restaurante_itens set mesa = 2");
    auto r = conn_.exec("select operacao, is_new_row::text, row_log->>'mesa' from audit.restaurante_itens_audit order by id");
    // One row comes from the insert and one from the update, so an update leaves a single audit
    // row. That row holds the new state, with mesa 2. The assertion stops the test before row 1 is
    // read if it isn't there.
    ASSERT_EQ(r.rows(), 2);
    EXPECT_EQ(r.getText(1, 0), "U");
    EXPECT_EQ(r.getText(1, 1), "true");
    EXPECT_EQ(r.getText(1, 2), "2");
}

TEST_F(SchemaLogicTest, ConfigurationNullsBecomeEmptyTexts) {
    conn_.exec("insert into configpista (chave_configuracao) values ('K')");
    auto r = conn_.exec("select valor_configuracao, valor_padrao from configpista");
    EXPECT_EQ(r.getText(0, 0), "");
    EXPECT_EQ(r.getText(0, 1), "");
}

TEST_F(SchemaLogicTest, NewPartnerComponentClearsTerminalCredentials) {
    conn_.exec("insert into pdv (idt, pdv_cd_componente_ipiranga, pdv_ds_client_id, pdv_ds_token_ipp) values (1, 5, 'id', 't')");
    // An update that leaves the component at 5 must keep the credentials. Only the later change
    // from 5 to 6 clears them, so a trigger firing on any update would fail here.
    conn_.exec("update pdv set pdv_ds_md5 = 'm'");
    EXPECT_EQ(conn_.exec("select pdv_ds_client_id from pdv").getText(0, 0), "id");
    conn_.exec("update pdv set pdv_cd_componente_ipiranga = 6");
    EXPECT_TRUE(conn_.exec("select pdv_ds_client_id from pdv").isNull(0, 0));
}

}  // namespace
}  // namespace talvery::schema
