// The list loader: its four entry points, its own value rules and its failure texts.
#include "framework/persistence/utils_list.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "all_types_entity.hpp"
#include "core/datetime.hpp"
#include "core/text.hpp"
#include "json/json.hpp"
#include "model/company/cidade.hpp"
#include "model/company/tabela_progressiva_comissao_item.hpp"

namespace talvery::testing {
namespace {

using model::TCidade;
using model::TTabelaProgressivaComissaoItem;
using persistence::TUtilsList;

// Turns a failure into its text so that tests can compare it whole. A call that does not fail
// gives "(no error)", which matches none of the expected messages.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(LoadFromJsonTest, ObjArrayGivesOneEntityPerElementInOrder) {
    // The second element names its member in upper case and still fills the property, so property
    // names match without regard to case. It has no cid_ds_cidade, which does not stop it from
    // being built.
    auto list = TUtilsList<TCidade>::loadFromJson(
        R"({"RET":"0","OBJ":[{"cid_cd_cidade":7,"cid_ds_cidade":"Centro"},{"CID_CD_CIDADE":8}]})");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->cid_cd_cidade, 7);
    EXPECT_EQ(list[0]->cid_ds_cidade, "Centro");
    EXPECT_EQ(list[1]->cid_cd_cidade, 8);
}

TEST(LoadFromJsonTest, ColumnarRowsGiveOneEntityEachAndIgnoreExtraValues) {
    // CAM names the columns and each DAD row gives values by position. The first row has a third
    // value with no column to go to, and the empty text in the last row reads as 0 for an integer
    // property.
    auto list = TUtilsList<TCidade>::loadFromJson(
        R"({"CAM":["CID_CD_CIDADE","cid_ds_uf"],"DAD":[[7,"SP","extra"],[8,"RJ"],["","MG"]]})");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->cid_cd_cidade, 7);
    EXPECT_EQ(list[0]->cid_ds_uf, "SP");
    EXPECT_EQ(list[1]->cid_ds_uf, "RJ");
    EXPECT_EQ(list[2]->cid_cd_cidade, 0);
}

TEST(LoadFromJsonTest, ALoneColumnTakesBareRowValues) {
    // With one column a row need not be wrapped in an array, so "SP" stands for ["SP"].
    auto list = TUtilsList<TCidade>::loadFromJson(R"({"CAM":["cid_ds_uf"],"DAD":["SP","RJ"]})");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->cid_ds_uf, "RJ");
}

struct CountCase {
    // Becomes the suffix of the generated test name, so it must be unique within the suite and
    // hold only characters that googletest accepts there.
    const char* name;
    const char* packet;
    std::size_t count;
};

class ListCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(ListCountTest, BuildsTheExpectedNumberOfEntities) {
    EXPECT_EQ(TUtilsList<TCidade>::loadFromJson(GetParam().packet).size(), GetParam().count);
}

// A single OBJ object gives an entity only if at least one member matches a property, and a null
// value still counts as a match. Array elements and rows give one entity each even when nothing
// matches. The name cidDsUf does not match cid_ds_uf: only case is ignored, not underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListCountTest,
    ::testing::Values(
        CountCase{"ObjObjectMatchingNothingGivesNone", R"({"OBJ":{"x":1,"cidDsUf":"SP"}})", 0},
        CountCase{"ObjObjectMatchingGivesOne", R"({"OBJ":{"x":1,"cid_ds_uf":"SP"}})", 1},
        CountCase{"ObjObjectWithANullMemberStillGivesOne", R"({"OBJ":{"cid_cd_cidade":null}})", 1},
        CountCase{"ObjArrayOfUnmatchedObjectsGivesEach", R"({"OBJ":[{"x":1},{"y":2}]})", 2},
        CountCase{"RowsMatchingNothingGiveEach", R"({"CAM":["x","y"],"DAD":[[1,2],[3,4]]})", 2},
        CountCase{"CamWithoutDadGivesNone", R"({"CAM":["cid_ds_uf"]})", 0},
        CountCase{"RetAloneGivesNone", R"({"RET":"0","MES":"ok"})", 0},
        CountCase{"EmptyObjArrayGivesNone", R"({"OBJ":[]})", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* name;
    const char* member;
    const char* value;     // JSON text of the member's value
    const char* expected;  // as AsJsonObject(false, true) writes the property, or an error text
};

class SetValuePropertyTest : public ::testing::TestWithParam<ValueCase> {
  protected:
    void SetUp() override { applyCycleFormatSettings(); }
};

// Every case starts from initial values except the text, which holds "antes".
TEST_P(SetValuePropertyTest, AppliesTheListRules) {
    const auto& c = GetParam();
    // The member under test comes after two fixed ones and may repeat one of them. Both
    // occurrences are applied in order, so tst_ds_texto first takes "antes" and then the case's
    // value, and tst_vl_double first takes 3. That tells a value that resets the property from one
    // that leaves it alone.
    const std::string packet =
        std::string(R"({"OBJ":[{"tst_ds_texto":"antes","tst_vl_double":3,")") + c.member +
        "\":" + c.value + "}]}";
    std::string got;
    try {
        auto list = TUtilsList<TTesteTipos>::loadFromJson(packet);
        // at() throws on an empty list, so a loader that built nothing shows up as a mismatch
        // below and not as an access out of range.
        const json::Value written = list.at(0)->AsJsonObject(false, true);
        // Properties are written under upper-case names, while the cases give them in lower case.
        const json::Value* v = written.find(text::upperAscii(c.member));
        // A property that was not written gets a marker of its own, so that it cannot be taken for
        // one written as null or as an empty text.
        got = v ? json::write(*v) : "(omitted)";
    } catch (const std::exception& e) {
        got = e.what();
    }
    EXPECT_EQ(got, c.expected);
}

// The list's name as the failure texts show it, for the tests that put the whole message together.
// It is a pointer, so the text before it has to be a std::string for the joining to compile.
const char* const kTestList = "TUtilsList<ucTesteTipos.TTesteTipos>";

// In text the point groups thousands and the comma marks decimals: "1.234,56" gives 1234.56, but
// "12.5" loses its point and gives 125. Null resets a float to 0 but keeps a text. The 64-bit
// property takes values only within 32 bits, so 2147483647 loads and 9000000000 fails. In that
// failure the cause follows the value with nothing between them. Only the JSON value true sets a
// boolean, not the text "true". Midnight comes out as 00:00:01.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetValuePropertyTest,
    ::testing::Values(
        ValueCase{"FloatFromNullIsZero", "tst_vl_double", "null", "0"},
        ValueCase{"FloatFromEmptyIsZero", "tst_vl_double", R"("")", "0"},
        ValueCase{"FloatFromThousandsText", "tst_vl_double", R"("1.234,56")", "1234.56"},
        ValueCase{"FloatFromCommaText", "tst_vl_double", R"("12,5")", "12.5"},
        ValueCase{"FloatFromNumber", "tst_vl_double", "12.5", "12.5"},
        ValueCase{"FloatFromPointText", "tst_vl_double", R"("12.5")", "125"},
        ValueCase{"IntegerFromNullKeeps", "tst_cd_inteiro", "null", "0"},
        ValueCase{"IntegerFromText", "tst_cd_inteiro", R"("42")", "42"},
        ValueCase{"Int64WithinThirtyTwoBits", "tst_cd_grande", "2147483647", "2147483647"},
        ValueCase{"Int64BeyondThirtyTwoBitsFails", "tst_cd_grande", "9000000000",
                  "Erro ao carregar JSON Não foi possivel carregar o objeto "
                  "TUtilsList<ucTesteTipos.TTesteTipos> Erro ao preencher atributo "
                  "\"tst_cd_grande\".\rValor: 9000000000'9000000000' is not a valid integer "
                  "value"},
        ValueCase{"TextFromArrayKeeps", "tst_ds_texto", "[1,2]", R"("antes")"},
        ValueCase{"TextFromNullKeeps", "tst_ds_texto", "null", R"("antes")"},
        ValueCase{"TextFromNumber", "tst_ds_texto", "7", R"("7")"},
        ValueCase{"BooleanOnlyFromTrue", "tst_bl_ativo", R"("true")", "false"},
        ValueCase{"BooleanFromTrue", "tst_bl_ativo", "true", "true"},
        ValueCase{"TimeMidnightSentAsOneSecond", "tst_tm_hora", R"("00:00:00")", R"("00:00:01")"},
        // A date null or empty is no date, as an absent member.
        ValueCase{"DateFromNullIsNoDate", "tst_dt_movimento", "null", "(omitted)"},
        ValueCase{"DateFromEmptyIsNoDate", "tst_dt_movimento", R"("")", "(omitted)"},
        ValueCase{"DateFromTheZeroDateIsNoDate", "tst_dt_movimento", R"("0000-00-00")",
                  "(omitted)"},
        ValueCase{"DateFromIso", "tst_dt_movimento", R"("2024-03-05")", R"("05\/03\/2024")"},
        // A text that does not read is no date too: the element is kept without it.
        ValueCase{"DateFromOtherTextIsNoDate", "tst_dt_movimento", R"("x")", "(omitted)"},
        ValueCase{"TimeAtTheEndOfTheDay", "tst_tm_hora", R"("24:00:00")", R"("24:00:00")"},
        ValueCase{"TextFromTrueIsTheFlagS", "tst_ds_texto", "true", R"("S")"},
        ValueCase{"DateTimeFromText", "tst_ts_evento", R"("05/03/2024 14:30:00")",
                  R"("05\/03\/2024 14:30:00")"}),
    [](const auto& info) { return std::string(info.param.name); });

// Declared with TEST, so the fixture of the same name is not used and its SetUp does not run. The
// message ends at the value, whereas the array form in the cases above goes on with the conversion
// error.
TEST(SetValuePropertyTest, ObjectFormFailureCarriesNoCause) {
    EXPECT_EQ(errorOf([] {
                  TUtilsList<TTesteTipos>::loadFromJson(R"({"OBJ":{"tst_cd_inteiro":"abc"}})");
              }),
              std::string("Erro ao carregar JSON Não foi possivel carregar o objeto ") + kTestList +
                  " Erro ao preencher atributo \"tst_cd_inteiro\".\rValor: abc");
}

// No blank stands between the list's name and "Erro ao preencher", unlike the object and array
// forms, and no cause follows the value. The value "1,5" fails because the property is an integer
// and the comma form is accepted for floats only.
TEST(SetValuePropertyTest, ColumnarFailureOfSeveralColumnsDropsTheBlank) {
    EXPECT_EQ(errorOf([] {
                  TUtilsList<TTesteTipos>::loadFromJson(
                      R"({"CAM":["tst_ds_texto","tst_cd_inteiro"],"DAD":[["a","1,5"]]})");
              }),
              std::string("Erro ao carregar JSON Não foi possivel carregar o objeto ") + kTestList +
                  "Erro ao preencher atributo \"tst_cd_inteiro\".\rValor: 1,5");
}

TEST(SetValuePropertyTest, SetsOnePropertyDirectly) {
    TCidade c;
    // The property is dereferenced without a check, so the name must exist in the class. The
    // parsed value is the JSON text "12", not a number, and is converted by the same rules as in a
    // list.
    TUtilsList<TCidade>::setValueProperty(c, *c.entityClass().findProperty("cid_cd_cidade"),
                                          json::parse("\"12\""));
    EXPECT_EQ(c.cid_cd_cidade, 12);
    // A new instance starts from 0, untouched by the value just set on c.
    EXPECT_EQ(TUtilsList<TCidade>::CreateInstance()->cid_cd_cidade, 0);
}

struct FailureCase {
    const char* name;
    // Held as a function so that the loader runs, and throws, inside the test body and not while
    // the list of cases is being built.
    std::function<void()> call;
    const char* expected;
};

class ListFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ListFailureTest, FailsWithTheExactText) {
    EXPECT_EQ(errorOf(GetParam().call), GetParam().expected);
}

// The texts are compared exactly because they differ by entry point: an empty payload gives
// "Pacote JSON vazio.", while the two tagged calls say "O pacote JSON vazio.". A null OBJ fails,
// although an absent one gives an empty list. The tagged calls also differ in what the member may
// hold: loadFromJsonByTag expects an object and rejects an array, while loadFromDataJsonByTag
// reads an array as its payload.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFailureTest,
    ::testing::Values(
        FailureCase{"NotJson", [] { TUtilsList<TCidade>::loadFromJson("{x"); },
                    "O pacote JSON é inválido."},
        FailureCase{"NotAnObject", [] { TUtilsList<TCidade>::loadFromJson("[]"); },
                    "Invalid class typecast"},
        FailureCase{"ObjNull", [] { TUtilsList<TCidade>::loadFromJson(R"({"OBJ":null})"); },
                    "Invalid class typecast"},
        FailureCase{"ObjArrayOfNumbers",
                    [] { TUtilsList<TCidade>::loadFromJson(R"({"OBJ":[1]})"); },
                    "Invalid class typecast"},
        FailureCase{"EmptyPayload", [] { TUtilsList<TCidade>::loadFromDataJson(""); },
                    "Pacote JSON vazio."},
        FailureCase{"EmptyTaggedPacket",
                    [] { TUtilsList<TCidade>::loadFromDataJsonByTag("", "ITEM"); },
                    "O pacote JSON vazio."},
        FailureCase{"EmptyTag", [] { TUtilsList<TCidade>::loadFromDataJsonByTag("{}", ""); },
                    "Tag a ser lida no pacote JSON não foi informada."},
        FailureCase{"EmptyReplyPacket", [] { TUtilsList<TCidade>::loadFromJsonByTag("", "ITEM"); },
                    "O pacote JSON vazio."},
        FailureCase{"EmptyReplyTag", [] { TUtilsList<TCidade>::loadFromJsonByTag("{}", ""); },
                    "Tag a ser lida no pacote JSON não foi informada."},
        FailureCase{"TaggedPacketNotJson",
                    [] { TUtilsList<TCidade>::loadFromDataJsonByTag("{x", "ITEM"); },
                    "O pacote JSON é inválido."},
        FailureCase{"TaggedNullValue",
                    [] { TUtilsList<TCidade>::loadFromDataJsonByTag(R"({"ITEM":null})", "ITEM"); },
                    "Invalid class typecast"},
        FailureCase{"ReplyTagHoldingAnArray",
                    [] { TUtilsList<TCidade>::loadFromJsonByTag(R"({"ITEM":[{}]})", "ITEM"); },
                    "Invalid class typecast"}),
    [](const auto& info) { return std::string(info.param.name); });

// What an entity list holds, property by property, or the failure's text.
std::string loaded(const std::function<persistence::list_loader::Entities()>& load) {
    std::string out;
    try {
        // The semicolon closes each entity, so two entities with nothing to write still differ
        // from one. The returned list lives until the loop ends, which keeps e valid.
        for (const auto& e : load()) out += json::write(e->AsJsonObject(false, true)) + ";";
    } catch (const std::exception& e) {
        // Replaces anything gathered so far, and the prefix keeps a failure from being mistaken
        // for written entities.
        out = std::string("error: ") + e.what();
    }
    return out;
}

struct ParsedCase {
    const char* name;
    const char* text;
    // Selects the pair of loaders to compare, since a bare array is a valid payload but not a
    // valid reply.
    bool payload;  // the payload alone (loadFromDataJson), not a whole reply
};

class ParsedValueTest : public ::testing::TestWithParam<ParsedCase> {};

// A caller holding the parsed reply gets the entities, or the failure, the text would give.
TEST_P(ParsedValueTest, LoadsWhatTheTextLoads) {
    const auto& c = GetParam();
    const auto& cls = TCidade::staticClass();
    // Parsed outside loaded(), so an exception here would fail the test. Each case therefore needs
    // well-formed JSON, and malformed text is covered by the failure cases above.
    const json::Value value = json::parse(c.text);
    if (c.payload) {
        // The text loader supplies the expected result, so the cases carry none. Equal failures
        // pass as well as equal lists, which lets packets that cannot load be used too.
        EXPECT_EQ(loaded([&] { return persistence::list_loader::loadFromDataJsonValue(cls, value); }),
                  loaded([&] { return persistence::list_loader::loadFromDataJson(cls, c.text); }));
    } else {
        EXPECT_EQ(loaded([&] { return persistence::list_loader::loadFromJsonValue(cls, value); }),
                  loaded([&] { return persistence::list_loader::loadFromJson(cls, c.text); }));
    }
}

// The cases lean on places where reading a parsed value could part from reading text: escaped
// characters, the number 8.0 for an integer property, a row shorter than CAM, an object where a
// number is expected, and a packet holding both CAM and OBJ. What each one loads matters less here
// than that both ways agree.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsedValueTest,
    ::testing::Values(
        ParsedCase{"ObjArray",
                   R"({"OBJ":[{"cid_cd_cidade":7,"cid_ds_cidade":"S\u00e3o \/ Jos\u00e9"},{"x":1}]})",
                   false},
        ParsedCase{"ObjObject", R"({"OBJ":{"cid_cd_cidade":"12","cid_ds_uf":"SP"}})", false},
        ParsedCase{"Columnar", R"({"CAM":["CID_CD_CIDADE","cid_ds_uf"],"DAD":[[7,"SP",1],[8]]})",
                   false},
        ParsedCase{"ColumnarAndObj", R"({"CAM":["cid_ds_uf"],"DAD":["RJ"],"OBJ":[{"cid_cd_cidade":3}]})",
                   false},
        ParsedCase{"NotAnObject", "[]", false},
        ParsedCase{"ObjNull", R"({"OBJ":null})", false},
        ParsedCase{"ObjArrayOfNumbers", R"({"OBJ":[1]})", false},
        ParsedCase{"BadValue", R"({"OBJ":[{"cid_cd_cidade":{"a":1}}]})", false},
        ParsedCase{"PayloadArray", R"([{"cid_cd_cidade":7},{"cid_cd_cidade":8.0}])", true},
        ParsedCase{"PayloadObject", R"({"cid_cd_cidade":7})", true},
        ParsedCase{"PayloadUnmatched", R"({"x":7})", true},
        ParsedCase{"PayloadEmptyArray", "[]", true},
        ParsedCase{"PayloadOfNumbers", "[1,2]", true},
        ParsedCase{"PayloadNumber", "5", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadFromDataJsonTest, ReadsAPayloadAlone) {
    EXPECT_EQ(TUtilsList<TCidade>::loadFromDataJson(R"([{"cid_cd_cidade":7},{"cid_cd_cidade":8}])")
                  .size(),
              2u);
    EXPECT_EQ(TUtilsList<TCidade>::loadFromDataJson(R"({"cid_cd_cidade":7})").size(), 1u);
    // As with OBJ, a lone object that matches no property gives no entity and no failure.
    EXPECT_EQ(TUtilsList<TCidade>::loadFromDataJson(R"({"x":7})").size(), 0u);
}

TEST(LoadFromDataJsonByTagTest, ReadsThePayloadOfAMember) {
    // The first value is a text with a decimal comma and the second a plain number; both must
    // reach the same float property.
    const char* reply = R"({"RET":"0","ITEM":[{"tpi_vl_comissao":"2,5"},{"tpi_vl_comissao":3}]})";
    auto bands = TUtilsList<TTabelaProgressivaComissaoItem>::loadFromDataJsonByTag(reply, "ITEM");
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_DOUBLE_EQ(bands[0]->tpi_vl_comissao, 2.5);
    EXPECT_DOUBLE_EQ(bands[1]->tpi_vl_comissao, 3.0);
    // A tag that is not found gives an empty list, not a failure. Unlike property names inside an
    // entity, the tag is matched with its case.
    EXPECT_TRUE(TUtilsList<TTabelaProgressivaComissaoItem>::loadFromDataJsonByTag(reply, "item")
                    .empty());  // member names are exact here
}

TEST(LoadFromJsonByTagTest, ReadsTheReplyHeldByAMember) {
    // Here the member holds a whole reply with its own CAM and DAD, not a bare payload. The outer
    // RET plays no part in what is loaded.
    const std::string packet =
        R"({"RET":"0","ITEM":{"CAM":["tpi_cd_tab_prog_comissao_item","tpi_vl_comissao"],)"
        R"("DAD":[[1,"1,5"],[2,"2,5"]]}})";
    auto bands = TUtilsList<TTabelaProgressivaComissaoItem>::loadFromJsonByTag(packet, "ITEM");
    ASSERT_EQ(bands.size(), 2u);
    // The second row, [2,"2,5"], fills both properties by the order of CAM, and its text value is
    // read with the decimal comma.
    EXPECT_EQ(bands[1]->tpi_cd_tab_prog_comissao_item, 2);
    EXPECT_DOUBLE_EQ(bands[1]->tpi_vl_comissao, 2.5);
    // A reply without that member, and a member that is an object with neither OBJ nor CAM,
    // give empty lists.
    EXPECT_TRUE(TUtilsList<TTabelaProgressivaComissaoItem>::loadFromJsonByTag(
                    std::string(R"({"RET":"0"})"), "ITEM")
                    .empty());
    EXPECT_TRUE(TUtilsList<TTabelaProgressivaComissaoItem>::loadFromJsonByTag(
                    std::string(R"({"ITEM":{"x":1}})"), "ITEM")
                    .empty());
}

}  // namespace
}  // namespace talvery::testing
