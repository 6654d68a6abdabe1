// The layout of the schema script lists: sizes, placeholders and the entries whose place and text
// are fixed, since a counter stored by an earlier release names positions in them.
#include "service/schema/script_lists.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/case_name.hpp"

namespace talvery::schema {
namespace {

// Checks the script lists as plain data, without a database. The three lists are joined once into
// a shared sequence, and at() reads it by the 1-based position that stored counters use. The tests
// pin list sizes, the text at chosen positions, where blank entries stand and how often statements
// repeat, so that inserting or removing an entry shows up as a shift. The last tests cover the
// correction list and the parser that splits a script file into entries.
const std::vector<std::string>& all() {
    static const std::vector<std::string> entries = [] {
        std::vector<std::string> v = list1();
        for (auto* part : {list2, list3}) {
            std::vector<std::string> more = part();
            v.insert(v.end(), more.begin(), more.end());
        }
        return v;
    }();
    return entries;
}
// A position of 0 or one past the end throws std::out_of_range, because at() checks the index and
// 0 - 1 wraps to the largest size_t.
const std::string& at(std::size_t position) { return all().at(position - 1); }

TEST(ScriptLists, HaveTheirSizes) {
    EXPECT_EQ(list1().size(), kList1Size);
    EXPECT_EQ(list2().size(), kList2Size);
    EXPECT_EQ(list3().size(), kList3Size);
    EXPECT_EQ(openingBlock().size(), kOpeningBlockSize);
    EXPECT_EQ(all().size(), kTotalEntries);
    // The opening block is also the beginning of list1, so its last entry must equal the list's
    // entry at that same place.
    EXPECT_EQ(openingBlock().back(), list1()[kOpeningBlockSize - 1]);
}

struct FixedEntry {
    std::size_t position;
    std::string text;
};

// The four suites below share this fixture and its one test. They differ only in the reason why an
// entry is fixed, which appears in the suite's prefix.
class FixedEntries : public ::testing::TestWithParam<FixedEntry> {};

TEST_P(FixedEntries, StandWhereTheyAre) { EXPECT_EQ(at(GetParam().position), GetParam().text); }

const std::string kContato = "ALTER TABLE EMPRESA add column rep_ds_contato_suporte varchar(15)";

INSTANTIATE_TEST_SUITE_P(
    Joined, FixedEntries,
    ::testing::Values(
        FixedEntry{308, "alter table configpista add integracaoweb char(1) default 'S'"},
        FixedEntry{
            313, "ALTER TABLE cartes ADD COLUMN car_fl_tipo_inclusao CHAR(1) default 'P' NOT NULL"},
        FixedEntry{357,
                   "ALTER TABLE fechacaixa ADD COLUMN cai_fl_liberado_data_posterior VARCHAR(1) "
                   "default 'N'"},
        FixedEntry{527,
                   "ALTER TABLE sat_equipamento ADD sae_fl_integracaoweb char(1) default 'S'"}),
    [](const auto& info) {
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, std::to_string(p.position));
    });

INSTANTIATE_TEST_SUITE_P(
    Words, FixedEntries,
    ::testing::Values(FixedEntry{372, "-----"}, FixedEntry{686, "precoespecial "},
                      FixedEntry{735, "precoespecial2"}, FixedEntry{743, "preco especial 3 "},
                      FixedEntry{744, "preco especial 4"}, FixedEntry{868, "x"},
                      FixedEntry{869, "y"}),
    [](const auto& info) {
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, std::to_string(p.position));
    });

INSTANTIATE_TEST_SUITE_P(Repeated, FixedEntries,
                         ::testing::Values(FixedEntry{548, kContato}, FixedEntry{558, kContato},
                                           FixedEntry{564, kContato}, FixedEntry{578, kContato},
                                           FixedEntry{656, kContato}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index,
                                                               std::to_string(p.position));
                         });

INSTANTIATE_TEST_SUITE_P(
    Quoted, FixedEntries,
    ::testing::Values(FixedEntry{
        16,
        "update RDB$RELATION_FIELDS set RDB$FIELD_SOURCE = 'CHAR_5', RDB$NULL_FLAG = 1 "
        "where (RDB$FIELD_NAME = 'MATRICULA') and (RDB$RELATION_NAME = 'DESPESA_PISTA')"}),
    [](const auto& info) {
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, std::to_string(p.position));
    });

// Both ends are included, so range(595, 597) gives three positions and range(1264, 1264) gives
// one.
std::vector<std::size_t> range(std::size_t from, std::size_t to) {
    std::vector<std::size_t> v;
    for (std::size_t p = from; p <= to; ++p) v.push_back(p);
    return v;
}

TEST(ScriptLists, EmptyEntriesStandWhereFixed) {
    std::vector<std::size_t> expected;
    for (auto [a, b] : std::vector<std::pair<std::size_t, std::size_t>>{
             {410, 431}, {447, 491}, {517, 524}, {595, 597}, {601, 602}, {606, 611}, {618, 621}, {1264, 1264}}) {
        auto r = range(a, b);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    std::vector<std::size_t> found;
    for (std::size_t p = 1; p <= kTotalEntries; ++p)
        if (at(p).empty()) found.push_back(p);
    EXPECT_EQ(found, expected);
}

TEST(ScriptLists, SingleBlanksStandWhereFixed) {
    const std::vector<std::size_t> expected{765, 781, 782, 966, 975, 976, 977, 978, 989, 990, 991, 992, 1391};
    std::vector<std::size_t> found;
    for (std::size_t p = 1; p <= kTotalEntries; ++p)
        if (at(p) == " ") found.push_back(p);
    EXPECT_EQ(found, expected);
}

// Placeholders per list: empty strings, single blanks, words that are not SQL.
TEST(ScriptLists, CountPlaceholdersPerList) {
    // Only the keys matter here: count() gives 1 for a listed word and 0 for anything else, and
    // the mapped zeros aren't read.
    const std::map<std::string, std::size_t> words{{"-----", 0}, {"precoespecial ", 0}, {"precoespecial2", 0},
                                                   {"preco especial 3 ", 0}, {"preco especial 4", 0},
                                                   {"x", 0}, {"y", 0}};
    struct Expected { std::vector<std::string> (*list)(); std::size_t empty, blank, word; };
    // The blanks, 3 and 10, add up to the 13 positions of the test above, and the words, 1 and 6,
    // to the seven texts of the map.
    for (const Expected& e : {Expected{list1, 90, 0, 1}, Expected{list2, 0, 3, 6}, Expected{list3, 1, 10, 0}}) {
        std::size_t empty = 0, blank = 0, word = 0;
        for (const std::string& s : e.list()) {
            empty += s.empty();
            blank += s == " ";
            word += words.count(s);
        }
        EXPECT_EQ(empty, e.empty);
        EXPECT_EQ(blank, e.blank);
        EXPECT_EQ(word, e.word);
    }
}

TEST(ScriptLists, NinetyFourStatementsStandAtMoreThanOnePlace) {
    std::map<std::string, std::size_t> seen;
    for (const std::string& s : all())
        if (!s.empty() && s != " ") ++seen[s];
    std::size_t statements = 0, entries = 0;
    for (const auto& [text, n] : seen)
        if (n > 1) {
            ++statements;
            // All occurrences are added, the first included. The 201 places of the 94 statements
            // therefore hold 107 repetitions.
            entries += n;
        }
    EXPECT_EQ(statements, 94u);
    EXPECT_EQ(entries, 201u);
}

TEST(ScriptLists, KeepTabsSemicolonsAndWholeFunctionBodies) {
    // The tab and the line break inside this body show that a function reaches the list whole, not
    // split or re-indented at its inner semicolons.
    EXPECT_NE(at(143).find("\tNEW.imprimiu := 'X';\n"), std::string::npos);
    EXPECT_TRUE(at(144).ends_with(";"));
    EXPECT_TRUE(at(1483).starts_with("CREATE OR REPLACE TRIGGER trg_pdv_limpar_credenciais_conecta"));
    EXPECT_EQ(at(1), "ALTER TABLE EMPRESA ADD COLUMN IF NOT EXISTS IDSCRIPTVINTORA INTEGER");
    EXPECT_EQ(at(1171), "GRANT ALL ON TABLE public.view_usuario TO suporte");
}

TEST(CorrectionList, HoldsItsThreeEntries) {
    // The last two entries have the same text but are separate positions, so the correction
    // counter ends at 3, not 2.
    const std::vector<std::string> expected{"ALTER TABLE EMPRESA ADD IDSCRIPTCORRECAOVINTORA INTEGER ",
                                            "UPDATE EMPRESA SET idscriptvintora = 0",
                                            "UPDATE EMPRESA SET idscriptvintora = 0"};
    EXPECT_EQ(correctionList(), expected);
}

struct ParseCase {
    std::string text;
    std::vector<std::string> entries;
};
class ParseScriptFile : public ::testing::TestWithParam<ParseCase> {};
TEST_P(ParseScriptFile, KeepsEntriesExactly) { EXPECT_EQ(parseScriptFile(GetParam().text, 1), GetParam().entries); }
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseScriptFile,
    ::testing::Values(ParseCase{"-- comment\n--@ 1\n\n--@ 2\n \n--@ 3\na;\n\tb\n",
                                {"", " ", "a;\n\tb"}},
                      ParseCase{"--@ 1\nx\n\n", {"x\n"}}, ParseCase{"--@ 1\ny", {"y"}}),
    [](const auto& info) {
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, p.text);
    });

TEST(ParseScriptFileErrors, RejectAGapInThePositions) {
    // The second argument is the position the file has to begin with. The first text jumps from 1
    // to 3, and the second begins at 2 where 1 is expected.
    EXPECT_THROW(parseScriptFile("--@ 1\na\n--@ 3\nb\n", 1), ScriptFileError);
    EXPECT_THROW(parseScriptFile("--@ 2\na\n", 1), ScriptFileError);
}

}  // namespace
}  // namespace talvery::schema
