// Class-word translation: word splitting, class lookup by qualified name, the select and
// update forms, and literals left alone.
#include "framework/persistence/utils_sql.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "all_types_entity.hpp"
#include "framework/persistence/local_context.hpp"
#include "model/company/cidade.hpp"
#include "model/company/registry.hpp"

namespace talvery::testing {
namespace {

using persistence::EntityRegistry;
using persistence::UtilsSQL;

// Hands out one registry for the whole test run, filled at the first call and read-only after
// that. The company and the test entities both go in, because the cases translate words such as
// TCidade and TTesteTipos. Callers pass it explicitly, so what they expect does not depend on the
// process-wide registry.
const EntityRegistry& registry() {
    // The lambda fills a local registry while it can still be changed; the static that keeps the
    // result is const, so no test can add a class to it.
    static const EntityRegistry r = [] {
        EntityRegistry reg;
        model::registerCompanyEntities(reg);
        registerTestEntities(reg);
        return reg;
    }();
    return r;
}

// One translation: the text, the form wanted and the exact result. gtest takes name as part of the
// test's name, so it must be unique and made of letters, digits and underscores.
struct SqlCase {
    const char* name;
    const char* sql;
    // False asks for the select form, TABLE.COLUMN; true asks for the update form, the bare
    // column, as a SET list needs it.
    bool update;
    // Compared to the last blank. Each word is followed by one blank and a translated word without
    // a comma brings one more, so "from TCidade" gives "from CIDADES  " with two at the end.
    const char* expected;
};

class ConverteClasseToSqlTest : public ::testing::TestWithParam<SqlCase> {};

TEST_P(ConverteClasseToSqlTest, TranslatesClassWords) {
    EXPECT_EQ(UtilsSQL::ConverteClasseToSQL(GetParam().sql, GetParam().update, registry()),
              GetParam().expected);
}

// Words are parted by blanks alone, which explains the odder rows. Two blanks in a row hold an
// empty word between them, and it gets its own blank: "TCidade  WHERE" becomes CIDADES, three
// blanks, WHERE. The empty text is one empty word, hence " ". A line break, a parenthesis or a
// literal touching a class name makes it part of a longer word that names no class. For an unknown
// property the two forms differ: select falls back to the table name, update keeps the word as
// written.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConverteClasseToSqlTest,
    ::testing::Values(
        SqlCase{"SelectExample", "select TCidade.cid_ds_cidade, TCidade.cid_cd_cidade from TCidade",
                false, "select CIDADES.NOME, CIDADES.CODIGO  from CIDADES  "},
        SqlCase{"UpdateExample",
                "update TCidade set TCidade.cid_ds_cidade = 'X' where TCidade.cid_cd_cidade = 7",
                true, "update CIDADES  set NOME  = 'X' where CODIGO  = 7 "},
        SqlCase{"WordsNamingNoClassStay", "select TRIM(x) from TANQUES", false,
                "select TRIM(x) from TANQUES "},
        SqlCase{"EmptyTextIsOneBlank", "", false, " "},
        SqlCase{"DoubleBlanksAreWordsOfTheirOwn",
                "SELECT * FROM TCidade  WHERE TCidade.cid_ds_uf =", false,
                "SELECT * FROM CIDADES   WHERE CIDADES.UF  = "},
        SqlCase{"Star", "select TCidade.* from TCidade", false, "select CIDADES.*  from CIDADES  "},
        SqlCase{"PropertyIgnoresCase", "where TCidade.CID_DS_UF = 1", false,
                "where CIDADES.UF  = 1 "},
        SqlCase{"LineBreakAloneJoinsWords", "from\nTCidade where TCidade\nwhere", false,
                "from\nTCidade where TCidade\nwhere "},
        SqlCase{"BlankThenLineBreakIsTranslatedAndTheBreakLost", "from \nTCidade where", false,
                "from CIDADES  where "},
        SqlCase{"ParenthesisJoinedNamesNoClass", "(select 1 from TCidade) x", false,
                "(select 1 from TCidade) x "},
        SqlCase{"LowerCaseClassWordStays", "from tcidade", false, "from tcidade "},
        SqlCase{"UnknownPropertySelectGivesTable", "select TCidade.nada from x", false,
                "select CIDADES  from x "},
        SqlCase{"UnknownPropertyUpdateStays", "set TCidade.nada = 1", true,
                "set TCidade.nada = 1 "},
        SqlCase{"NotStoredPropertySelectGivesTable", "select TTesteTipos.tst_ds_nao_gravado", false,
                "select TESTE_TIPOS  "},
        SqlCase{"NotStoredPropertyUpdateStays", "set TTesteTipos.tst_ds_nao_gravado = 1", true,
                "set TTesteTipos.tst_ds_nao_gravado = 1 "},
        SqlCase{"BareClassInUpdateIsTheTable", "update TCidade set", true, "update CIDADES  set "},
        SqlCase{"StarInUpdateStays", "TCidade.*", true, "TCidade.* "},
        SqlCase{"CommaMark", "select TCidade.cid_ds_uf, TCidade.cid_ds_estado, x from TCidade,",
                false, "select CIDADES.UF, CIDADES.ESTADO, x from CIDADES, "},
        SqlCase{"ItemsAfterACommaWithoutBlankAreKept",
                "select TCidade.cid_ds_uf,TCidade.cid_ds_estado,x from TCidade,TCidade", false,
                "select CIDADES.UF, CIDADES.ESTADO, x from CIDADES, CIDADES  "},
        SqlCase{"ColumnIsTheFieldNameWhateverElseIsDeclared", "set TTesteTipos.tst_cd_zero_antes",
                true, "set tst_cd_zero_antes  "},
        SqlCase{"WordsInsideLiteralsStay", "where x = 'AB TCidade,x' and y = ' TCidade '", false,
                "where x = 'AB TCidade,x' and y = ' TCidade ' "},
        SqlCase{"DoubledQuotesStayInsideTheLiteral",
                "where x = 'it''s TCidade' and TCidade.cid_ds_uf = 'SP'", false,
                "where x = 'it''s TCidade' and CIDADES.UF  = 'SP' "},
        SqlCase{"AWordTouchingALiteralStays", "where TCidade.cid_ds_uf='SP'", false,
                "where TCidade.cid_ds_uf='SP' "}),
    [](const auto& info) { return std::string(info.param.name); });

// Translates a single word, the step below the whole-text translation, so the blanks it adds
// itself can be seen here.
TEST(BuscaCampoBDTest, TranslatesOneWordOrLeavesIt) {
    EXPECT_EQ(UtilsSQL::BuscaCampoBD("TCidade.cid_cd_cidade", false, registry()),
              "CIDADES.CODIGO  ");
    // A comma takes the place of the first of the two closing blanks: "CODIGO, " against
    // "CIDADES.CODIGO  ".
    EXPECT_EQ(UtilsSQL::BuscaCampoBD("TCidade.cid_cd_cidade,", true, registry()), "CODIGO, ");
    // The blank already behind the comma is not doubled.
    EXPECT_EQ(UtilsSQL::BuscaCampoBD("TCidade, ", false, registry()), "CIDADES, ");
    // A word of no registered class gives no value at all, which a caller can tell from a
    // translation and so keep its own text.
    EXPECT_EQ(UtilsSQL::BuscaCampoBD("TNada.x", false, registry()), std::nullopt);
    EXPECT_EQ(UtilsSQL::BuscaCampoBD("TTesteControle.CONTROLE", true, registry()), "controle  ");
}

// Shares its suite name with the parameterized tests, so its test name must differ from theirs;
// those run under the "Cases/" prefix.
TEST(ConverteClasseToSqlTest, UsesTheProcessRegistryByDefault) {
    // Changes state of the whole process: the classes remain registered for the tests that run
    // later.
    model::registerCompanyEntities(EntityRegistry::global());
    EXPECT_EQ(UtilsSQL::ConverteClasseToSQL("from TCidade", false), "from CIDADES  ");
}

TEST(InstanciarTest, CreatesObjectsByQualifiedName) {
    auto e = UtilsSQL::Instanciar("ucCidade.TCidade", registry());
    // Stops the test here, since the next lines dereference the pointer.
    ASSERT_NE(e, nullptr);
    // Compares addresses: a class is identified by its one static description, not by its name.
    EXPECT_EQ(&e->entityClass(), &model::TCidade::staticClass());
    EXPECT_EQ(static_cast<model::TCidade&>(*e).cid_cd_cidade, 0);
    EXPECT_EQ(UtilsSQL::Instanciar("ucCidade.TNada", registry()), nullptr);
    // The bare class name is not enough; the lookup key includes the unit, as in
    // "ucCidade.TCidade".
    EXPECT_EQ(UtilsSQL::Instanciar("TCidade", registry()), nullptr);
    EXPECT_NE(UtilsSQL::Instanciar(TTesteControle::staticClass(), registry()), nullptr);
    // Even with the class description in hand, the registry decides: one that does not list the
    // class gives null.
    EXPECT_EQ(UtilsSQL::Instanciar(TTesteControle::staticClass(), EntityRegistry()), nullptr);
}

struct UnknownWordCase {
    const char* name;
    const char* sql;
    // Compared in order and in full, so an empty list means that nothing may be logged.
    std::vector<std::string> logged;  // the qualified names the log names
};

class UnknownClassWord : public ::testing::TestWithParam<UnknownWordCase> {};

// A class word of no registered class stays as written and the log says so; SQL words that
// begin with T are no class words.
TEST_P(UnknownClassWord, IsLoggedAndLeftAsWritten) {
    // Declared before the context, whose callback refers to it, so that it is destroyed after the
    // context.
    std::vector<std::string> log;
    db::Connection none;
    persistence::ScopedLocalContext context(none,
                                            [&](std::string_view line) { log.emplace_back(line); });
    const std::string sql = GetParam().sql;
    // The words are parted by single blanks and none is translated, so the text returns with just
    // the closing blank added.
    EXPECT_EQ(UtilsSQL::ConverteClasseToSQL(sql, false, registry()), sql + " ");
    std::vector<std::string> expected;
    for (const auto& q : GetParam().logged) {
        expected.push_back(std::string(persistence::kMsgClasseNaoRegistrada) + q);
    }
    EXPECT_EQ(log, expected);
}

// The logged name drops the property and puts "uc" before the class name without its T:
// TNaoExiste.cid_ds_uf is reported as ucNaoExiste.TNaoExiste.
INSTANTIATE_TEST_SUITE_P(
    Words, UnknownClassWord,
    ::testing::Values(
        UnknownWordCase{"MisspeltClass", "select * from TCidades", {"ucCidades.TCidades"}},
        UnknownWordCase{"MisspeltWithProperty",
                        "select TNaoExiste.cid_ds_uf from cidades",
                        {"ucNaoExiste.TNaoExiste"}},
        UnknownWordCase{"SqlWordsAreNoClassWords",
                        "select TRUE, True, TIMESTAMP '2024-01-01' from cidades",
                        {}},
        UnknownWordCase{"InsideALiteralNothingIsLooked", "select 'TNaoExiste' from cidades", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Translations are remembered per text: one that warned warns at every run, and a class
// registered later is found by the very text that missed it before.
TEST(ConverteClasseToSqlTest, RememberedTranslationsFollowTheRegistry) {
    std::vector<std::string> log;
    db::Connection none;
    persistence::ScopedLocalContext context(none,
                                            [&](std::string_view line) { log.emplace_back(line); });
    // A registry of its own, empty at first; the shared one already knows TCidade.
    EntityRegistry reg;
    const std::string sql = "select * from TCidade where TCidade.cid_ds_uf = $1";
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(UtilsSQL::ConverteClasseToSQL(sql, false, reg), sql + " ");
    // The text holds two class words, TCidade and TCidade.cid_ds_uf, and each is reported in both
    // runs: 2 x 2 = 4.
    EXPECT_EQ(log.size(), 4u);
    model::registerCompanyEntities(reg);
    log.clear();
    // Asks for both forms of the same text and then the first again, so a remembered result that
    // ignored the form would show up as the wrong column text.
    for (bool update : {false, true, false}) {
        EXPECT_EQ(UtilsSQL::ConverteClasseToSQL(sql, update, reg),
                  update ? "select * from CIDADES  where UF  = $1 "
                         : "select * from CIDADES  where CIDADES.UF  = $1 ");
    }
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace talvery::testing
