// The shared routines: number texts, character filters, delimited lists, parallel-list
// lookups, messages written to the log, and the columnar reply turned into objects.
#include "service/utils/utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "core/error.hpp"

namespace talvery::utils {
namespace {

// Gives every case the text of its name member as its suffix. gtest accepts only ASCII letters,
// digits and underscores there, and refuses a name used twice in one suite, so a new row needs a
// name of its own.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// ---- Number texts ----------------------------------------------------------------------

struct FloatCase {
    const char* name;
    double value;
    const char* expected;
};

class FloatToStrPontoCases : public ::testing::TestWithParam<FloatCase> {};

// The comma is set first, so a point in the result cannot come from the process-wide separator.
// FloatToStrPonto has to supply it by itself.
TEST_P(FloatToStrPontoCases, WritesTheGeneralFormatWithAPoint) {
    applyCycleFormatSettings();  // the cycle's comma as the process-wide separator
    EXPECT_EQ(FloatToStrPonto(GetParam().value), GetParam().expected);
}

// The rows fix both ends of the fixed notation. Values are rounded to 15 significant digits before
// the notation is chosen: 999999999999999.9 becomes 1000000000000000, which has 16 integer digits
// and so turns into 1E15. At the small end 0.00001 stays fixed and 0.00000999 becomes 9.99E-6. The
// sum 0.1 + 0.2 is slightly above 0.3 in binary, and the rounding drops that excess.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrPontoCases,
    ::testing::Values(
        FloatCase{"Fraction", 1234.5, "1234.5"}, FloatCase{"OneTenth", 0.1, "0.1"},
        FloatCase{"WholeNumberWithoutSeparator", 2, "2"}, FloatCase{"Zero", 0, "0"},
        FloatCase{"NegativeZero", -0.0, "0"}, FloatCase{"Negative", -1234.5, "-1234.5"},
        FloatCase{"MillionthIsScientific", 0.000001, "1E-6"},
        FloatCase{"NegativeMillionth", -0.000001, "-1E-6"},
        FloatCase{"HundredThousandthIsFixed", 0.00001, "0.00001"},
        FloatCase{"JustAboveTheFixedLimit", 0.0000123, "0.0000123"},
        FloatCase{"JustBelowTheFixedLimit", 0.00000999, "9.99E-6"},
        FloatCase{"FifteenIntegerDigitsIsFixed", 999999999999999.0, "999999999999999"},
        FloatCase{"SixteenIntegerDigitsIsScientific", 1.5e15, "1.5E15"},
        FloatCase{"RoundingCarriesIntoTheExponent", 999999999999999.9, "1E15"},
        FloatCase{"RoundedToFifteenDigits", 123456789012345.6, "123456789012346"},
        FloatCase{"OneThird", 1.0 / 3.0, "0.333333333333333"},
        FloatCase{"TwoThirdsRoundsUp", 2.0 / 3.0, "0.666666666666667"},
        FloatCase{"BinaryNoiseDropped", 0.1 + 0.2, "0.3"},
        FloatCase{"LargeExponent", 1e100, "1E100"}, FloatCase{"TinyExponent", 1.5e-300, "1.5E-300"},
        FloatCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        FloatCase{"Infinity", std::numeric_limits<double>::infinity(), "INF"},
        FloatCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), "-INF"}),
    caseName<FloatCase>);

TEST(FloatToStrPonto, IsThePointFormWhateverTheProcessSeparator) {
    // This is a copy, not a reference, so the two assignments below leave it untouched and it can
    // restore the process-wide settings.
    FormatSettings saved = formatSettings();
    formatSettings().decimalSeparator = '.';
    EXPECT_EQ(FloatToStrPonto(1234.5), "1234.5");
    formatSettings().decimalSeparator = ',';
    EXPECT_EQ(FloatToStrPonto(1234.5), "1234.5");
    // Puts the shared settings back for the tests that follow in this process. The checks above
    // are EXPECT and not ASSERT, so a mismatch does not return before this line.
    formatSettings() = saved;
}

// The separator comes in as an argument, so this test needs no process-wide setup. It replaces the
// point in the mantissa too: 1.5e15 gives 1,5E15.
TEST(FormatGeneral, UsesTheGivenSeparatorInBothNotations) {
    EXPECT_EQ(formatGeneral(1234.5, ','), "1234,5");
    EXPECT_EQ(formatGeneral(0.00001, ','), "0,00001");
    EXPECT_EQ(formatGeneral(1.5e15, ','), "1,5E15");
}

struct ZerosCase {
    const char* name;
    // A minimum length, not a limit: 12345 with width 2 comes back whole.
    int width;
    // How many decimal places move into the integer part. Zero and negative numbers leave the
    // value unscaled, and 9 is the highest number accepted.
    int decimals;
    double value;
    const char* expected;
};

class FormataNumeroZerosCases : public ::testing::TestWithParam<ZerosCase> {};

// The result is the value times ten to the power of decimals, cut to an integer and filled with
// zeros on the left. For width 5, 2 decimals and 1.999 that is 199.9, then 199, then 00199.
TEST_P(FormataNumeroZerosCases, ScalesTruncatesAndPads) {
    applyCycleFormatSettings();
    const ZerosCase& c = GetParam();
    EXPECT_EQ(FormataNumeroZeros(c.width, c.decimals, c.value), c.expected);
}

// Zeros are put in front of the finished text, sign included: -1.5 with 2 decimals is -150, and
// width 6 makes it 00-150. The number is written in the general notation, so 1e15 yields 1E15 and
// not a row of digits. With -1 decimals 12.7 is only cut to 12 and padded to 012.
INSTANTIATE_TEST_SUITE_P(
    Values, FormataNumeroZerosCases,
    ::testing::Values(ZerosCase{"TwoDecimalsPadded", 10, 2, 12.34, "0000001234"},
                      ZerosCase{"LongerTextIsNotCut", 2, 0, 12345, "12345"},
                      ZerosCase{"TruncatesNotRounds", 5, 2, 1.999, "00199"},
                      ZerosCase{"MinusSignStaysBehindTheZeros", 6, 2, -1.5, "00-150"},
                      ZerosCase{"ZeroWidthZero", 0, 0, 0, "0"},
                      ZerosCase{"ZeroPadded", 3, 0, 0, "000"},
                      ZerosCase{"ThreeDecimals", 4, 3, 0.5, "0500"},
                      ZerosCase{"NineDecimalsIsTheLargestFactor", 12, 9, 1.5, "001500000000"},
                      ZerosCase{"FractionBelowTheLastDecimalDropped", 4, 1, 0.04, "0000"},
                      ZerosCase{"NegativeDecimalsMeanNoScaling", 3, -1, 12.7, "012"},
                      ZerosCase{"HugeProductKeepsItsExponentLetter", 1, 0, 1e15, "1E15"}),
    caseName<ZerosCase>);

// Ten to the ninth still fits a signed 32-bit integer, ten to the tenth does not. From ten
// decimals on the call throws instead of returning a text, even for a value as small as 1.0.
TEST(FormataNumeroZeros, TenDecimalsIsAConversionError) {
    EXPECT_THROW(FormataNumeroZeros(10, 10, 1.0), ConversionError);
    EXPECT_THROW(FormataNumeroZeros(10, 12, 1.0), ConversionError);
}

struct PadCase {
    const char* name;
    const char* text;
    // The exact length of the result. Unlike the width of FormataNumeroZeros, it also shortens:
    // 321 with width 2 gives 21.
    int width;
    const char* expected;
};

class CompletaZerosEsquerdaCases : public ::testing::TestWithParam<PadCase> {};

TEST_P(CompletaZerosEsquerdaCases, GivesExactlyTheWidth) {
    const PadCase& c = GetParam();
    EXPECT_EQ(CompletaZerosEsquerda(c.text, c.width), c.expected);
}

// Outer spaces go before the width is applied, so "  42  " counts as two characters and becomes
// 0042. Text that is too long loses its left end, which drops the leading digits of a number.
// Empty text gives nothing but zeros, and width 0 gives an empty text.
INSTANTIATE_TEST_SUITE_P(Values, CompletaZerosEsquerdaCases,
                         ::testing::Values(PadCase{"Padded", "123", 5, "00123"},
                                           PadCase{"CutKeepsTheRightmost", "321", 2, "21"},
                                           PadCase{"EmptyTextAllZeros", "", 3, "000"},
                                           PadCase{"TrimmedFirst", "  42  ", 4, "0042"},
                                           PadCase{"ExactWidthUnchanged", "12345", 5, "12345"},
                                           PadCase{"CutCountsCharactersNotBytes", "ação1", 2, "o1"},
                                           PadCase{"ZeroWidthIsEmpty", "abc", 0, ""}),
                         caseName<PadCase>);

// ---- Character filters -----------------------------------------------------------------

enum class Filter { Pontuacao, Mascara, Numeros };

struct FilterCase {
    const char* name;
    // Selects which of the three functions the row is run through, so one table can set them side
    // by side on the same input.
    Filter filter;
    const char* text;
    const char* expected;
};

class FilterCases : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterCases, RemovesItsCharactersAndKeepsTheOrder) {
    const FilterCase& c = GetParam();
    // The switch has no default. A new Filter value needs its own branch here, otherwise its rows
    // would pass without checking anything.
    switch (c.filter) {
        case Filter::Pontuacao:
            EXPECT_EQ(RemovePontuacao(c.text), c.expected);
            break;
        case Filter::Mascara:
            EXPECT_EQ(RemoveCaracteresMascara(c.text), c.expected);
            break;
        case Filter::Numeros:
            EXPECT_EQ(SomenteNumeros(c.text), c.expected);
            break;
    }
}

// The filters overlap but are not interchangeable. RemovePontuacao drops colon and comma and keeps
// parentheses; RemoveCaracteresMascara drops parentheses and backslash and keeps the colon. Both
// trim the ends, yet a space inside stays: "(1) 2-3" becomes "1 23" through the mask filter, while
// SomenteNumeros gives 123.
INSTANTIATE_TEST_SUITE_P(
    Values, FilterCases,
    ::testing::Values(FilterCase{"PontuacaoMixed", Filter::Pontuacao, "4.5/6-7", "4567"},
                      FilterCase{"PontuacaoCnpj", Filter::Pontuacao, "12.345.678/0001-90",
                                 "12345678000190"},
                      FilterCase{"PontuacaoAdjacentAllGo", Filter::Pontuacao, "1--2", "12"},
                      FilterCase{"PontuacaoColonAndComma", Filter::Pontuacao, "1:2,3", "123"},
                      FilterCase{"PontuacaoKeepsParentheses", Filter::Pontuacao, "(1)", "(1)"},
                      FilterCase{"PontuacaoTrims", Filter::Pontuacao, " -1- ", "1"},
                      FilterCase{"MascaraMixed", Filter::Mascara, "4.5/6-7", "4567"},
                      FilterCase{"MascaraSpaceStays", Filter::Mascara, "(1) 2-3", "1 23"},
                      FilterCase{"MascaraBackslash", Filter::Mascara, "1\\2", "12"},
                      FilterCase{"MascaraAdjacentAllGo", Filter::Mascara, "1--2", "12"},
                      FilterCase{"MascaraKeepsColon", Filter::Mascara, "1:2", "1:2"},
                      FilterCase{"MascaraTrims", Filter::Mascara, " (11) ", "11"},
                      FilterCase{"NumerosOnlyDigits", Filter::Numeros, "(1) 2-3", "123"},
                      FilterCase{"NumerosEmpty", Filter::Numeros, "", ""},
                      FilterCase{"NumerosNoDigits", Filter::Numeros, "abc ção", ""}),
    caseName<FilterCase>);

// ---- Delimited lists -------------------------------------------------------------------

struct ListCase {
    const char* name;
    const char* list;
    const char* value;
    // Separates items together with the space and the tab, which split unquoted text whatever
    // delimiter is given.
    char delimiter;
    bool expected;
};

class ExisteNaListaCases : public ::testing::TestWithParam<ListCase> {};

// The list is split into items first and the value is compared with whole items. That is why 2 is
// not found in 10,20,30, as a plain substring search would report.
TEST_P(ExisteNaListaCases, ReadsTheListAsDelimitedText) {
    const ListCase& c = GetParam();
    EXPECT_EQ(ExisteNaLista(c.list, c.value, c.delimiter), c.expected);
}

// An empty list has no items at all, so even an empty value is not found in it, whereas "a," has
// two items, the second one empty. Quotes protect spaces and delimiters, and a doubled quote
// inside them stands for one quote. Letter case counts, unlike in DeParaTexto.
INSTANTIATE_TEST_SUITE_P(
    Values, ExisteNaListaCases,
    ::testing::Values(ListCase{"HoldsAnItem", "10,20,30", "20", ',', true},
                      ListCase{"NotAPartOfAnItem", "10,20,30", "2", ',', false},
                      ListCase{"SpaceSeparatesToo", "a b,c", "b", ',', true},
                      ListCase{"EmptyListHoldsNothing", "", "", ',', false},
                      ListCase{"EmptyListHoldsNoValue", "", "a", ',', false},
                      ListCase{"LetterCaseCounts", "A,b", "a", ',', false},
                      ListCase{"ValueIsTrimmed", "10, 20", " 20 ", ',', true},
                      ListCase{"QuotedItemHoldsSpaces", "\"a b\",c", "a b", ',', true},
                      ListCase{"QuotedItemHoldsTheDelimiter", "\"x,y\";z", "x,y", ';', true},
                      ListCase{"QuotedItemIsNotSplit", "\"x,y\",z", "x", ',', false},
                      ListCase{"DoubledQuoteIsOneQuote", "\"say \"\"hi\"\"\",z", "say \"hi\"", ',',
                               true},
                      ListCase{"OtherDelimiterIsPlainText", "a;b", "a;b", ',', true},
                      ListCase{"TabSeparates", "a\tb", "b", ',', true},
                      ListCase{"EmptyItemBetweenDelimiters", "a,,b", "", ',', true},
                      ListCase{"TrailingDelimiterAddsEmptyItem", "a,", "", ',', true},
                      ListCase{"NoEmptyItemWithoutOne", "a,b", "", ',', false}),
    caseName<ListCase>);

// ---- Conditional value and parallel lists ----------------------------------------------

TEST(Iif, ChoosesByTheCondition) {
    EXPECT_EQ(Iif(true, 1, 2), 1);
    EXPECT_EQ(Iif(false, std::string("a"), std::string("b")), "b");
    // Text and integer are both wrapped in Variant because the two choices need one common type.
    EXPECT_EQ(Iif(false, Variant{"a"}, Variant{std::int64_t{5}}), Variant{std::int64_t{5}});
    // The literal has to compare equal to the std::string form, which shows that Variant keeps it
    // as text.
    EXPECT_EQ(Iif(true, Variant{"a"}, Variant{std::int64_t{5}}), Variant{std::string("a")});
}

struct DeParaTextoCase {
    const char* name;
    const char* text;
    std::vector<std::string> keys;
    std::vector<Variant> values;
    Variant expected;
    // Kept apart from expected because the returned value alone cannot tell a hit from a miss: a
    // miss returns the first value, which is also what a hit on the first key returns.
    bool found;
};

class DeParaTextoCases : public ::testing::TestWithParam<DeParaTextoCase> {};

TEST_P(DeParaTextoCases, MapsTextToTheValueAtTheSamePosition) {
    const DeParaTextoCase& c = GetParam();
    // Starts as the opposite of the expected answer, so the check below fails if the call leaves
    // the flag unwritten.
    bool found = !c.found;
    EXPECT_EQ(DeParaTexto(found, c.text, c.keys, c.values), c.expected);
    EXPECT_EQ(found, c.found);
}

// Letter case is ignored, also for accented capitals, but accents count: "ção" matches "ÇÃO" and
// not "CAO". When a key occurs twice the later position wins, so keys A and a with values 1 and 2
// give 2. A stored -1 is an ordinary value and still reports found. With both lists empty there is
// no first value to fall back on, and the result is an empty Variant.
INSTANTIATE_TEST_SUITE_P(Values, DeParaTextoCases,
                         ::testing::Values(DeParaTextoCase{"IgnoresLetterCase",
                                                           "nfce",
                                                           {"NFCE", "SAT"},
                                                           {std::int64_t{65}, std::int64_t{59}},
                                                           std::int64_t{65},
                                                           true},
                                           DeParaTextoCase{"SecondKey",
                                                           "sat",
                                                           {"NFCE", "SAT"},
                                                           {std::int64_t{65}, std::int64_t{59}},
                                                           std::int64_t{59},
                                                           true},
                                           DeParaTextoCase{"NoMatchGivesTheFirstValue",
                                                           "X",
                                                           {"NFCE", "SAT"},
                                                           {std::int64_t{65}, std::int64_t{59}},
                                                           std::int64_t{65},
                                                           false},
                                           DeParaTextoCase{"LastMatchWins",
                                                           "a",
                                                           {"A", "a"},
                                                           {std::int64_t{1}, std::int64_t{2}},
                                                           std::int64_t{2},
                                                           true},
                                           DeParaTextoCase{"AccentedCapitals",
                                                           "ção",
                                                           {"CAO", "ÇÃO"},
                                                           {std::string("sem"), std::string("com")},
                                                           std::string("com"),
                                                           true},
                                           DeParaTextoCase{"MinusOneIsStillAMatch",
                                                           "b",
                                                           {"a", "b"},
                                                           {std::int64_t{7}, std::int64_t{-1}},
                                                           std::int64_t{-1},
                                                           true},
                                           DeParaTextoCase{"ExtraValuesIgnored",
                                                           "a",
                                                           {"a"},
                                                           {std::int64_t{1}, std::int64_t{2}},
                                                           std::int64_t{1},
                                                           true},
                                           DeParaTextoCase{
                                               "NoKeysNoValues", "a", {}, {}, Variant{}, false}),
                         caseName<DeParaTextoCase>);

// The value list must be at least as long as the key list; a longer one is accepted. Here B sits
// at the second position, which has no value, and the call throws instead of reading past the end.
TEST(DeParaTexto, RefusesFewerValuesThanKeys) {
    bool found = false;
    const std::vector<std::string> keys{"A", "B"};
    const std::vector<Variant> values{std::int64_t{1}};
    EXPECT_THROW(DeParaTexto(found, "B", keys, values), std::invalid_argument);
}

struct DeParaValorCase {
    const char* name;
    Variant value;
    // The results, passed as the second argument. DeParaTexto takes its keys in that place, so the
    // two list arguments swap roles between the functions.
    std::vector<std::string> texts;
    // The values searched; the position of the match selects the entry in texts.
    std::vector<Variant> keys;
    const char* expected;
};

class DeParaValorCases : public ::testing::TestWithParam<DeParaValorCase> {};

TEST_P(DeParaValorCases, MapsAValueToTheTextAtTheSamePosition) {
    const DeParaValorCase& c = GetParam();
    EXPECT_EQ(DeParaValor(c.value, c.texts, c.keys), c.expected);
}

// A miss gives an empty text here, not the first entry as in DeParaTexto, and there is no found
// flag. Numbers compare by value across types, so 2.0 matches the integer 2, but the text "2" does
// not. As in DeParaTexto, the last of several equal keys wins.
INSTANTIATE_TEST_SUITE_P(
    Values, DeParaValorCases,
    ::testing::Values(
        DeParaValorCase{
            "Match", std::int64_t{2}, {"um", "dois"}, {std::int64_t{1}, std::int64_t{2}}, "dois"},
        DeParaValorCase{"NoEqualKeyIsEmpty",
                        std::int64_t{3},
                        {"um", "dois"},
                        {std::int64_t{1}, std::int64_t{2}},
                        ""},
        DeParaValorCase{
            "LastMatchWins", std::int64_t{1}, {"a", "b"}, {std::int64_t{1}, std::int64_t{1}}, "b"},
        DeParaValorCase{
            "IntegerEqualsDouble", 2.0, {"um", "dois"}, {std::int64_t{1}, std::int64_t{2}}, "dois"},
        DeParaValorCase{"TextKeys",
                        std::string("S"),
                        {"sim", "não"},
                        {std::string("S"), std::string("N")},
                        "sim"},
        DeParaValorCase{"TextNeverEqualsNumber",
                        std::string("2"),
                        {"um", "dois"},
                        {std::int64_t{1}, std::int64_t{2}},
                        ""}),
    caseName<DeParaValorCase>);

// The length rule of DeParaTexto applies here too, with texts as the list that must cover every
// key. Value 2 matches the second key, for which there is no text.
TEST(DeParaValor, RefusesFewerTextsThanKeys) {
    const std::vector<std::string> texts{"um"};
    const std::vector<Variant> keys{std::int64_t{1}, std::int64_t{2}};
    EXPECT_THROW(DeParaValor(std::int64_t{2}, texts, keys), std::invalid_argument);
}

// ---- Messages --------------------------------------------------------------------------

struct MessageCase {
    const char* name;
    // A plain integer, so the table can also pass numbers such as 3 and -1 that show no message.
    int kind;
    const char* logged;  // nullptr: nothing written
    bool result;
};

class ExibeMensagemCases : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ExibeMensagemCases, WritesTheMessageWithItsCaption) {
    const MessageCase& c = GetParam();
    // The sink receives a string_view, and emplace_back builds an owned string from it, so the
    // lines can be compared after the call has returned.
    std::vector<std::string> lines;
    const bool result =
        ExibeMensagem("Texto", c.kind, [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(result, c.result);
    // The null pointer has to be tested first, since building a std::string from it in the other
    // branch would be undefined behaviour.
    if (c.logged == nullptr) {
        EXPECT_TRUE(lines.empty());
    } else {
        // Comparing the whole vector also checks the number of lines: a message written twice
        // would fail.
        EXPECT_EQ(lines, std::vector<std::string>{c.logged});
    }
}

// The result is false only for the question, which gets no answer and therefore counts as a no.
// Kinds that write nothing still return true, so the result does not tell whether a line was
// logged.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExibeMensagemCases,
    ::testing::Values(MessageCase{"Warning", kMensagemAviso, "Aviso: Texto", true},
                      MessageCase{"Error", kMensagemErro, "Erro: Texto", true},
                      MessageCase{"QuestionNobodyAnswersIsNo", kMensagemPergunta, "Mensagem: Texto",
                                  false},
                      MessageCase{"Information", kMensagemInformacao, "Informação: Texto", true},
                      MessageCase{"KindThreeShowsNothing", 3, nullptr, true},
                      MessageCase{"NegativeKindShowsNothing", -1, nullptr, true}),
    caseName<MessageCase>);

// A null sink is allowed. The answer depends on the kind alone, so callers that log nothing get
// the same true or false.
TEST(ExibeMensagem, WithoutASinkStillAnswers) {
    EXPECT_TRUE(ExibeMensagem("Texto", kMensagemAviso, nullptr));
    EXPECT_FALSE(ExibeMensagem("Texto", kMensagemPergunta, nullptr));
}

// ---- Columnar reply to objects ---------------------------------------------------------

struct ColumnsCase {
    const char* name;
    const char* input;
    const char* expected;
};

class JsonColunasParaObjetosCases : public ::testing::TestWithParam<ColumnsCase> {};

// The reply is compared as text, not as parsed JSON. Member order, missing spaces, number spelling
// and escapes are therefore all part of what is checked.
TEST_P(JsonColunasParaObjetosCases, BuildsOneObjectPerRow) {
    EXPECT_EQ(JsonColunasParaObjetos(GetParam().input), GetParam().expected);
}

// CAM holds the column names and DAD the rows; the value at position n of a row goes under the
// name at position n. For columns A and B the row [2] has nothing for B, which becomes null, while
// values beyond the last column are dropped. Empty text, broken JSON and null members give an
// empty list. Number literals keep their spelling, so 12.50 does not become 12.5, and slashes and
// accented letters come out escaped.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonColunasParaObjetosCases,
    ::testing::Values(
        ColumnsCase{"ShortRowGivesNull", R"({"CAM":["A","B"],"DAD":[[1,"x"],[2]]})",
                    R"([{"A":1,"B":"x"},{"A":2,"B":null}])"},
        ColumnsCase{"EmptyText", "", "[]"}, ColumnsCase{"NotJson", "{CAM:", "[]"},
        ColumnsCase{"BothNull", R"({"CAM":null,"DAD":null})", "[]"},
        ColumnsCase{"NullColumns", R"({"CAM":null,"DAD":[[1]]})", "[]"},
        ColumnsCase{"NullRows", R"({"CAM":["A"],"DAD":null})", "[]"},
        ColumnsCase{"NoRows", R"({"CAM":["A"],"DAD":[]})", "[]"},
        ColumnsCase{"NoColumnsGivesEmptyObjects", R"({"CAM":[],"DAD":[[1],[2]]})", "[{},{}]"},
        ColumnsCase{"ValuesPastTheLastColumnIgnored", R"({"CAM":["A"],"DAD":[[1,2,3]]})",
                    R"([{"A":1}])"},
        ColumnsCase{"ColumnNameFromNumber", R"({"CAM":[7],"DAD":[[true]]})", R"([{"7":true}])"},
        ColumnsCase{"NestedValuesCopied", R"({"CAM":["O"],"DAD":[[{"k":[1,null]}]]})",
                    R"([{"O":{"k":[1,null]}}])"},
        ColumnsCase{"NumberLiteralKept", R"({"CAM":["V"],"DAD":[[12.50]]})", R"([{"V":12.50}])"},
        ColumnsCase{"TransportForm", R"({"CAM":["Nome"],"DAD":[["a/b ção"]]})",
                    R"([{"Nome":"a\/b \u00E7\u00E3o"}])"},
        ColumnsCase{"OtherMembersIgnored", R"({"RET":0,"CAM":["A"],"DAD":[[1]],"MEN":"x"})",
                    R"([{"A":1}])"}),
    caseName<ColumnsCase>);

// Text that cannot be parsed gives an empty list, but text that parses into something other than
// an object throws. A caller has to be ready for both outcomes.
TEST(JsonColunasParaObjetos, JsonThatIsNotAnObjectIsATypecastError) {
    EXPECT_THROW(JsonColunasParaObjetos("[1,2]"), TypeCastError);
    EXPECT_THROW(JsonColunasParaObjetos("12"), TypeCastError);
}

// Absent and null are different: a null member gives an empty list, a missing one throws. The last
// check shows that a null CAM does not hide a missing DAD.
TEST(JsonColunasParaObjetos, AnAbsentMemberIsAnError) {
    EXPECT_THROW(JsonColunasParaObjetos(R"({"CAM":["A"]})"), Error);
    EXPECT_THROW(JsonColunasParaObjetos(R"({"DAD":[]})"), Error);
    EXPECT_THROW(JsonColunasParaObjetos(R"({"CAM":null})"), Error);
}

// An empty object is not accepted in place of an empty array. One bad row fails the whole call,
// even after a good one: for [[1],2] the object for the first row is not returned.
TEST(JsonColunasParaObjetos, AMemberOrRowThatIsNotAnArrayIsATypecastError) {
    EXPECT_THROW(JsonColunasParaObjetos(R"({"CAM":"A","DAD":[]})"), TypeCastError);
    EXPECT_THROW(JsonColunasParaObjetos(R"({"CAM":["A"],"DAD":{}})"), TypeCastError);
    EXPECT_THROW(JsonColunasParaObjetos(R"({"CAM":["A"],"DAD":[[1],2]})"), TypeCastError);
}

}  // namespace
}  // namespace talvery::utils

namespace talvery::utils {
namespace {

TEST(ListaValoresCampo, GivesTheSortedDistinctValuesAndLeavesTheSourceAlone) {
    cloud::TJsonClientDataSet ds("jcdsLista");
    ds.AddFields({dataset::IntegerField("id"), dataset::StringField("uf", 2)});
    ds.LoadFromJson(
        R"({"CAM":["id","uf"],"DAD":[[1,"SP"],[2,"rj"],[3,"RJ"],[4,""],[5,"SP"],[6,"MG"]]})", true);
    // Moves the cursor to the second row, id 2. A cursor left on the first row could not show
    // whether the call puts it back where it was or merely rewinds it.
    ds.First();
    ds.Next();

    // Values that differ only in letter case count as one and keep the spelling met first, so rj
    // from row 2 stands for RJ in row 3. The order ignores case as well; by byte value rj would
    // come after SP. The empty value of row 4 is kept and sorts first.
    EXPECT_EQ(ListaValoresCampo(ds, "uf", ""), (std::vector<std::string>{"", "MG", "rj", "SP"}));
    // The third argument narrows the rows for this call only. The next two checks confirm that the
    // data set is still unfiltered and still on id 2.
    EXPECT_EQ(ListaValoresCampo(ds, "uf", "id = 6"), (std::vector<std::string>{"MG"}));
    EXPECT_FALSE(ds.Filtered());
    EXPECT_EQ(ds.FieldByName("id").AsString(), "2");

    // A filtered source gives the values of its visible rows.
    ds.SetFilter("uf = 'SP'");
    ds.SetFiltered(true);
    EXPECT_EQ(ListaValoresCampo(ds, "uf", ""), (std::vector<std::string>{"SP"}));
    // The source's own filter text has to survive the call, because the data set goes on using it
    // afterwards.
    EXPECT_EQ(ds.Filter(), "uf = 'SP'");
}

}  // namespace
}  // namespace talvery::utils
