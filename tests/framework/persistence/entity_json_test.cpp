// The entity's JSON form: the member values written by AsJsonObject, and the packet forms and
// value rules of loadJSONString with their exact failure texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "all_types_entity.hpp"
#include "json/json.hpp"
#include "core/datetime.hpp"
#include "framework/persistence/payload.hpp"
#include "model/company/cidade.hpp"

namespace talvery::testing {
namespace {

using model::TCidade;

const std::string kFill = "Erro ao carregar JSON Não foi possivel carregar o objeto ";

double at(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return encodeDateTime({y, m, d, h, n, s, 0});
}

// The member's JSON text, or "(omitted)".
std::string member(const json::Value& object, std::string_view name) {
    // An absent member gives a null pointer. The marker cannot be mistaken for a value, since a
    // JSON text would start with a quote.
    const json::Value* v = object.find(name);
    return v ? json::write(*v) : "(omitted)";
}

// A null setUp leaves the entity at its initial values. zeroRemains asks for whole numbers of zero
// or below to be kept; it does not bring back zero dates or empty texts, as the rows below show.
struct WriteCase {
    // Becomes the gtest name unchanged, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::function<void(TTesteTipos&)> setUp;
    bool camelCase;
    bool zeroRemains;
    // Has to be spelled as the chosen form writes it, TST_TM_HORA or tstTmHora. A misspelled name
    // also reads as "(omitted)", so it would let a row that expects omission pass for the wrong
    // reason.
    const char* member;
    const char* expected;  // JSON text of the member, or "(omitted)"
};

class AsJsonObjectTest : public ::testing::TestWithParam<WriteCase> {
  protected:
    // AsJsonObject takes no format settings, so the date and time texts depend on the ones applied
    // here; without this step the expected texts would rest on whatever settings were in force.
    void SetUp() override { applyCycleFormatSettings(); }
};

TEST_P(AsJsonObjectTest, WritesEachTypeByItsRule) {
    const auto& c = GetParam();
    TTesteTipos t;
    if (c.setUp) c.setUp(t);
    EXPECT_EQ(member(t.AsJsonObject(c.camelCase, c.zeroRemains), c.member), c.expected);
    // Written straight as text, the entity gives the value form's text.
    std::string text;
    json::ObjectWriter w(text);
    t.writeJson(w, c.camelCase, c.zeroRemains);
    w.finish();
    // This compares the entire object, not only the row's member, so the two writing paths have to
    // agree on omission, order and escaping in all members.
    EXPECT_EQ(text, json::write(t.AsJsonObject(c.camelCase, c.zeroRemains)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AsJsonObjectTest,
    ::testing::Values(
        WriteCase{"DateTime",
                  [](auto& t) { t.tst_ts_evento = TDateTime(at(2024, 12, 25, 13, 45, 7)); }, false,
                  false, "TST_TS_EVENTO", R"("25\/12\/2024 13:45:07")"},
        WriteCase{"ZeroDateTimeOmitted", nullptr, false, true, "TST_TS_EVENTO", "(omitted)"},
        WriteCase{"MidnightTimeSentAsOneSecond", nullptr, false, false, "TST_TM_HORA",
                  R"("00:00:01")"},
        WriteCase{"MidnightTimeCamelUnchanged", nullptr, true, false, "tstTmHora", R"("00:00:00")"},
        WriteCase{"Time", [](auto& t) { t.tst_tm_hora = TTime(13.75 / 24); }, false, false,
                  "TST_TM_HORA", R"("13:45:00")"},
        WriteCase{"Date", [](auto& t) { t.tst_dt_movimento = TDate(at(2024, 12, 25)); }, false,
                  false, "TST_DT_MOVIMENTO", R"("25\/12\/2024")"},
        WriteCase{"DateCamel", [](auto& t) { t.tst_dt_movimento = TDate(at(2024, 12, 25)); }, true,
                  false, "tstDtMovimento", R"("2024-12-25")"},
        WriteCase{"ZeroDateOmitted", nullptr, false, true, "TST_DT_MOVIMENTO", "(omitted)"},
        WriteCase{"ZeroDateCamelWritten", nullptr, true, false, "tstDtMovimento",
                  R"("1899-12-30")"},
        WriteCase{"BooleanFalse", nullptr, false, false, "TST_BL_ATIVO", "false"},
        WriteCase{"BooleanTrue", [](auto& t) { t.tst_bl_ativo = true; }, false, false,
                  "TST_BL_ATIVO", "true"},
        WriteCase{"PositiveInteger", [](auto& t) { t.tst_cd_inteiro = 7; }, false, false,
                  "TST_CD_INTEIRO", "7"},
        WriteCase{"NegativeIntegerOmitted", [](auto& t) { t.tst_cd_inteiro = -5; }, false, false,
                  "TST_CD_INTEIRO", "(omitted)"},
        WriteCase{"NegativeIntegerRemains", [](auto& t) { t.tst_cd_inteiro = -5; }, false, true,
                  "TST_CD_INTEIRO", "-5"},
        WriteCase{"ZeroIntegerOmitted", nullptr, false, false, "TST_CD_INTEIRO", "(omitted)"},
        WriteCase{"ZeroIntegerRemains", nullptr, false, true, "TST_CD_INTEIRO", "0"},
        WriteCase{"Int64", [](auto& t) { t.tst_cd_grande = 9'000'000'000; }, false, false,
                  "TST_CD_GRANDE", "9000000000"},
        WriteCase{"ZeroInt64Omitted", nullptr, false, false, "TST_CD_GRANDE", "(omitted)"},
        WriteCase{"EmptyTextOmittedEvenWhenZeroRemains", nullptr, false, true, "TST_DS_TEXTO",
                  "(omitted)"},
        WriteCase{"Text", [](auto& t) { t.tst_ds_texto = "Ação/1"; }, false, false, "TST_DS_TEXTO",
                  R"("A\u00E7\u00E3o\/1")"},
        WriteCase{"ZeroFloatWritten", nullptr, false, false, "TST_VL_DOUBLE", "0"},
        WriteCase{"Float", [](auto& t) { t.tst_vl_double = 1234.5; }, false, false, "TST_VL_DOUBLE",
                  "1234.5"},
        WriteCase{"FifteenDigits", [](auto& t) { t.tst_vl_real = 0.1 + 0.2; }, false, false,
                  "TST_VL_REAL", "0.3"},
        WriteCase{"Extended", [](auto& t) { t.tst_vl_extended = 2.5L; }, false, false,
                  "TST_VL_EXTENDED", "2.5"},
        WriteCase{"Currency", [](auto& t) { t.tst_vl_moeda = Currency::fromDouble(12.3456); },
                  false, false, "TST_VL_MOEDA", "12.3456"},
        WriteCase{"TruncarChangesNothing", [](auto& t) { t.tst_vl_truncado = 1.23456; }, false,
                  false, "TST_VL_TRUNCADO", "1.23456"},
        WriteCase{"NotStoredPropertyWritten", [](auto& t) { t.tst_ds_nao_gravado = "x"; }, false,
                  false, "TST_DS_NAO_GRAVADO", R"("x")"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST does not derive from AsJsonObjectTest, so the SetUp above does not run for it;
// nothing compared here is a date.
TEST(AsJsonObjectTest, MembersFollowPropertyOrderWithUpperCaseNames) {
    TCidade c;
    // cid_ds_uf stays empty, so it is missing from both texts while its neighbours keep their
    // order. The camel form drops the underscores and raises the letter after them: cid_cd_cidade
    // becomes cidCdCidade.
    c.cid_cd_cidade = 7;
    c.cid_ds_cidade = "Centro";
    c.cid_ds_estado = "São Paulo";
    EXPECT_EQ(json::write(c.AsJsonObject(false, false)),
              R"({"CID_CD_CIDADE":7,"CID_DS_CIDADE":"Centro","CID_DS_ESTADO":"S\u00E3o Paulo"})");
    EXPECT_EQ(json::write(c.AsJsonObject(true, false)),
              R"({"cidCdCidade":7,"cidDsCidade":"Centro","cidDsEstado":"S\u00E3o Paulo"})");
}

// --- Reading ---------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* packet;
    const char* property;  // property checked afterwards (when no error is expected)
    // Negative and zero numbers are visible in this form because zeroRemains is true; otherwise a
    // loaded -12 would show as "(omitted)".
    const char* expected;  // its value as AsJsonObject(false, true) writes it
    // When set, property and expected are ignored and may be null.
    const char* error;     // expected failure text, or nullptr
};

class LoadJsonStringTest : public ::testing::TestWithParam<ReadCase> {
  protected:
    void SetUp() override { applyCycleFormatSettings(); }
};

// Every case starts from an entity whose numbers hold 3, texts "antes" and dates a day.
TTesteTipos filled() {
    // Starting values away from zero tell a property that was kept from one that was reset: a null
    // leaves tst_vl_double at 3, while "abc" makes it 0. tst_ts_evento is not filled, so a kept
    // date-time shows as "(omitted)".
    TTesteTipos t;
    t.tst_cd_inteiro = 3;
    t.tst_cd_grande = 3;
    t.tst_vl_double = 3;
    t.tst_vl_moeda = Currency::fromDouble(3);
    t.tst_ds_texto = "antes";
    t.tst_dt_movimento = TDate(at(2024, 1, 2));
    return t;
}

// A null keeps the property's value, and so does an empty text for a number or a date. A text that
// cannot be read is handled by type: a float becomes 0, a date becomes no date, and an integer
// stops the load with an error naming the property and the value. Only a JSON true sets a Boolean;
// "true" in quotes and 1 give false.
TEST_P(LoadJsonStringTest, AppliesTheSingleEntityRules) {
    const auto& c = GetParam();
    TTesteTipos t = filled();
    if (c.error) {
        // EXPECT_THROW would check only the type, while the rows compare the whole text. Catching
        // std::exception lets rows that fail in different ways share this path.
        try {
            t.loadJSONString(c.packet);
            FAIL() << "no error for " << c.packet;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        return;
    }
    t.loadJSONString(c.packet);
    // The property is read back through the JSON writer, so a changed writing rule breaks these
    // rows too, not only the AsJsonObject ones.
    EXPECT_EQ(member(t.AsJsonObject(false, true), c.property), c.expected);
}

// In a float text the point groups thousands and is dropped before the comma is read: "1.234,56"
// is 1234.56, and "12.5" is 125. An Integer refuses a fraction and numbers beyond 2,147,483,647,
// so 3000000000 fails there but 9000000000 loads into the Int64. A text property takes a number's
// literal with its trailing zero, 12.50, and an array's JSON, but ignores an object. The attribute
// error has no blank after the class name when CAM lists several columns, and one otherwise.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadJsonStringTest,
    ::testing::Values(
        ReadCase{"DoubleFromThousandsText", R"({"OBJ":{"tst_vl_double":"1.234,56"}})",
                 "TST_VL_DOUBLE", "1234.56", nullptr},
        ReadCase{"DoubleFromCommaText", R"({"OBJ":{"tst_vl_double":"12,5"}})", "TST_VL_DOUBLE",
                 "12.5", nullptr},
        ReadCase{"DoubleFromNumber", R"({"OBJ":{"tst_vl_double":12.5}})", "TST_VL_DOUBLE", "12.5",
                 nullptr},
        ReadCase{"DoubleFromPointTextLosesThePoint", R"({"OBJ":{"tst_vl_double":"12.5"}})",
                 "TST_VL_DOUBLE", "125", nullptr},
        ReadCase{"DoubleFromLettersIsZero", R"({"OBJ":{"tst_vl_double":"abc"}})", "TST_VL_DOUBLE",
                 "0", nullptr},
        ReadCase{"DoubleFromNullKeeps", R"({"OBJ":{"tst_vl_double":null}})", "TST_VL_DOUBLE", "3",
                 nullptr},
        ReadCase{"DoubleFromEmptyKeeps", R"({"OBJ":{"tst_vl_double":""}})", "TST_VL_DOUBLE", "3",
                 nullptr},
        ReadCase{"CurrencyFromText", R"({"OBJ":{"tst_vl_moeda":"1.234,5678"}})", "TST_VL_MOEDA",
                 "1234.5678", nullptr},
        ReadCase{"BooleanFromTrue", R"({"OBJ":{"tst_bl_ativo":true}})", "TST_BL_ATIVO", "true",
                 nullptr},
        ReadCase{"BooleanFromTrueTextIsFalse", R"({"OBJ":{"tst_bl_ativo":"true"}})", "TST_BL_ATIVO",
                 "false", nullptr},
        ReadCase{"BooleanFromOneIsFalse", R"({"OBJ":{"tst_bl_ativo":1}})", "TST_BL_ATIVO", "false",
                 nullptr},
        ReadCase{"IntegerFromNumber", R"({"OBJ":{"tst_cd_inteiro":12}})", "TST_CD_INTEIRO", "12",
                 nullptr},
        ReadCase{"IntegerFromDigitsText", R"({"OBJ":{"tst_cd_inteiro":"-12"}})", "TST_CD_INTEIRO",
                 "-12", nullptr},
        ReadCase{"IntegerFromNullKeeps", R"({"OBJ":{"tst_cd_inteiro":null}})", "TST_CD_INTEIRO",
                 "3", nullptr},
        ReadCase{"IntegerFromEmptyKeeps", R"({"OBJ":{"tst_cd_inteiro":""}})", "TST_CD_INTEIRO", "3",
                 nullptr},
        ReadCase{"Int64ReadsSixtyFourBits", R"({"OBJ":{"tst_cd_grande":9000000000}})",
                 "TST_CD_GRANDE", "9000000000", nullptr},
        ReadCase{"IntegerFromFractionFails", R"({"OBJ":{"tst_cd_inteiro":12.5}})", nullptr, nullptr,
                 "Erro ao carregar JSON Não foi possivel carregar o objeto TTesteTipos Erro ao "
                 "preencher atributo \"tst_cd_inteiro\".\rValor: 12.5"},
        ReadCase{"IntegerBeyondThirtyTwoBitsFails", R"({"OBJ":{"tst_cd_inteiro":3000000000}})",
                 nullptr, nullptr,
                 "Erro ao carregar JSON Não foi possivel carregar o objeto TTesteTipos Erro ao "
                 "preencher atributo \"tst_cd_inteiro\".\rValor: 3000000000"},
        ReadCase{"TextFromArrayIsItsJson", R"({"OBJ":{"tst_ds_texto":[1,"a"]}})", "TST_DS_TEXTO",
                 R"("[1,\"a\"]")", nullptr},
        ReadCase{"TextFromObjectKeeps", R"({"OBJ":{"tst_ds_texto":{"a":1}}})", "TST_DS_TEXTO",
                 R"("antes")", nullptr},
        ReadCase{"TextFromNullKeeps", R"({"OBJ":{"tst_ds_texto":null}})", "TST_DS_TEXTO",
                 R"("antes")", nullptr},
        ReadCase{"TextFromNumberIsItsLiteral", R"({"OBJ":{"tst_ds_texto":12.50}})", "TST_DS_TEXTO",
                 R"("12.50")", nullptr},
        ReadCase{"DateTime", R"({"OBJ":{"tst_ts_evento":"25/12/2024 13:45:00"}})", "TST_TS_EVENTO",
                 R"("25\/12\/2024 13:45:00")", nullptr},
        ReadCase{"Time", R"({"OBJ":{"tst_tm_hora":"13:45:00"}})", "TST_TM_HORA", R"("13:45:00")",
                 nullptr},
        ReadCase{"Date", R"({"OBJ":{"tst_dt_movimento":"25/12/2024"}})", "TST_DT_MOVIMENTO",
                 R"("25\/12\/2024")", nullptr},
        // A date null or empty is no date, as an absent member: the property keeps its value.
        ReadCase{"DateFromEmptyKeeps", R"({"OBJ":{"tst_dt_movimento":""}})", "TST_DT_MOVIMENTO",
                 R"("02\/01\/2024")", nullptr},
        ReadCase{"DateFromNullKeeps", R"({"OBJ":{"tst_dt_movimento":null}})", "TST_DT_MOVIMENTO",
                 R"("02\/01\/2024")", nullptr},
        ReadCase{"DateTimeFromNullKeeps", R"({"OBJ":{"tst_ts_evento":null}})", "TST_TS_EVENTO",
                 "(omitted)", nullptr},
        ReadCase{"DateFromIso", R"({"OBJ":{"tst_dt_movimento":"2024-12-25"}})", "TST_DT_MOVIMENTO",
                 R"("25\/12\/2024")", nullptr},
        ReadCase{"DateFromIsoDateTime", R"({"OBJ":{"tst_dt_movimento":"2024-12-25T13:45:00"}})",
                 "TST_DT_MOVIMENTO", R"("25\/12\/2024")", nullptr},
        ReadCase{"DateFromTheZeroDateIsNoDate", R"({"OBJ":{"tst_dt_movimento":"0000-00-00"}})",
                 "TST_DT_MOVIMENTO", "(omitted)", nullptr},
        ReadCase{"DateTimeFromIsoWithABlank", R"({"OBJ":{"tst_ts_evento":"2024-12-25 13:45:07"}})",
                 "TST_TS_EVENTO", R"("25\/12\/2024 13:45:07")", nullptr},
        ReadCase{"DateTimeFromDayFirstWithoutSeconds",
                 R"({"OBJ":{"tst_ts_evento":"25/12/2024 13:45"}})", "TST_TS_EVENTO",
                 R"("25\/12\/2024 13:45:00")", nullptr},
        // A text that does not read as a date is no date (the record says so in one line),
        // not the record left out.
        ReadCase{"DateFromOtherTextIsNoDate", R"({"OBJ":{"tst_dt_movimento":"amanhã"}})",
                 "TST_DT_MOVIMENTO", "(omitted)", nullptr},
        ReadCase{"DateTheMonthLacksIsNoDate", R"({"OBJ":{"tst_dt_movimento":"2024-02-30"}})",
                 "TST_DT_MOVIMENTO", "(omitted)", nullptr},
        ReadCase{"DateTimeOfAnHourTheDayLacksIsNoDate",
                 R"({"OBJ":{"tst_ts_evento":"25/12/2024 25:00:00"}})", "TST_TS_EVENTO", "(omitted)",
                 nullptr},
        ReadCase{"TimeAtTheEndOfTheDay", R"({"OBJ":{"tst_tm_hora":"24:00:00"}})", "TST_TM_HORA",
                 R"("24:00:00")", nullptr},
        // A flag sent as a JSON boolean is the flag the site compares.
        ReadCase{"TextFromTrueIsTheFlagS", R"({"OBJ":{"tst_ds_texto":true}})", "TST_DS_TEXTO",
                 R"("S")", nullptr},
        ReadCase{"TextFromFalseIsTheFlagN", R"({"OBJ":{"tst_ds_texto":false}})", "TST_DS_TEXTO",
                 R"("N")", nullptr},
        ReadCase{"ColumnsOfSeveralNamesDropTheBlank",
                 R"({"CAM":["tst_ds_texto","tst_cd_inteiro"],"DAD":[["x","abc"]]})", nullptr,
                 nullptr,
                 "Erro ao carregar JSON Não foi possivel carregar o objeto TTesteTiposErro ao "
                 "preencher atributo \"tst_cd_inteiro\".\rValor: abc"},
        ReadCase{"ALoneColumnKeepsTheBlank", R"({"CAM":["tst_cd_inteiro"],"DAD":["abc"]})", nullptr,
                 nullptr,
                 "Erro ao carregar JSON Não foi possivel carregar o objeto TTesteTipos Erro ao "
                 "preencher atributo \"tst_cd_inteiro\".\rValor: abc"},
        ReadCase{"NotStoredPropertyIsRead", R"({"OBJ":{"tst_ds_nao_gravado":"x"}})",
                 "TST_DS_NAO_GRAVADO", R"("x")", nullptr},
        ReadCase{"SetterRunsOnLoad", R"({"OBJ":{"TST_FL_SITUACAO":"X"}})", "TST_FL_SITUACAO",
                 R"("S")", nullptr},
        ReadCase{"CamelNamesAreNotConvertedBack", R"({"OBJ":{"tstDsTexto":"novo"}})",
                 "TST_DS_TEXTO", R"("antes")", nullptr},
        ReadCase{"NotJson", R"({"OBJ":)", nullptr, nullptr, "O pacote JSON é inválido."},
        ReadCase{"EmptyText", "", nullptr, nullptr, "O pacote JSON é inválido."},
        ReadCase{"NotAnObject", "[1]", nullptr, nullptr, "Invalid class typecast"},
        ReadCase{"ObjNull", R"({"OBJ":null})", nullptr, nullptr, "Invalid class typecast"},
        ReadCase{"ObjText", R"({"OBJ":"x"})", nullptr, nullptr, "Invalid class typecast"},
        ReadCase{"ObjArrayOfText", R"({"OBJ":["x"]})", nullptr, nullptr, "Invalid class typecast"},
        ReadCase{"ObjArrayOfTwo", R"({"OBJ":[{},{}]})", nullptr, nullptr,
                 "Esse pacote Json precisa ser desmontado em uma lista de TTesteTipos"},
        ReadCase{"RowsOfTwo", R"({"CAM":["tst_ds_texto"],"DAD":["a","b"]})", nullptr, nullptr,
                 "Esse pacote Json precisa ser desmontado em uma lista de TTesteTipos"},
        ReadCase{"RowLongerThanTheNames",
                 R"({"CAM":["tst_ds_texto","tst_cd_inteiro"],"DAD":[["a",1,2]]})", nullptr, nullptr,
                 "Argument out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadJsonStringTest, ObjSetsTheNamedMembersIgnoringCase) {
    TCidade c;
    // RET and the unknown XYZ are passed over without an error, and cid_ds_cidade, which the
    // packet does not name, is left alone.
    c.loadJSONString(R"({"RET":"0","OBJ":{"CID_CD_CIDADE":7,"cid_ds_uf":"SP","XYZ":1}})");
    EXPECT_EQ(c.cid_cd_cidade, 7);
    EXPECT_EQ(c.cid_ds_uf, "SP");
    EXPECT_EQ(c.cid_ds_cidade, "");
}

struct NothingCase {
    const char* name;
    const char* packet;
};

class LoadsNothingTest : public ::testing::TestWithParam<NothingCase> {};

TEST_P(LoadsNothingTest, LeavesTheEntityAsItWas) {
    TCidade c;
    c.cid_cd_cidade = 9;
    c.cid_ds_uf = "RJ";
    // An exception would fail the test as well: these packets are accepted, they merely hold
    // nothing to store.
    c.loadJSONString(GetParam().packet);
    EXPECT_EQ(c.cid_cd_cidade, 9);
    EXPECT_EQ(c.cid_ds_uf, "RJ");
}

// CAM needs a DAD with at least one row to have an effect. An empty OBJ array is no error, while
// one of two elements is. cidDsUf does not reach cid_ds_uf, since matching ignores case but not
// the missing underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadsNothingTest,
    ::testing::Values(NothingCase{"EmptyObjArray", R"({"OBJ":[]})"},
                      NothingCase{"RetAlone", R"({"RET":"0"})"},
                      NothingCase{"CamWithoutDad", R"({"CAM":["cid_ds_uf"]})"},
                      NothingCase{"NoRows", R"({"CAM":["cid_ds_uf"],"DAD":[]})"},
                      NothingCase{"UnknownMembers", R"({"OBJ":{"cidDsUf":"SP","x":1}})"},
                      NothingCase{"MessagesOnly", R"({"MES":"m","DET":"d"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadJsonStringTest, ALoneColumnTakesABareRowValue) {
    TCidade c;
    // With one name in CAM a row may be the value itself instead of an array around it. Two bare
    // values are then two rows, not one row of two, and are refused as a list of entities.
    c.loadJSONString(R"({"CAM":["cid_ds_uf"],"DAD":["SP"]})");
    EXPECT_EQ(c.cid_ds_uf, "SP");
}

TEST(LoadJsonStringTest, ColumnNamesMatchIgnoringCaseAndUnknownOnesAreSkipped) {
    TCidade c;
    // Names and row values pair by position, so the unknown NADA still uses up the 1; were it
    // dropped from the names alone, cid_ds_cidade would receive the 1 in place of Centro.
    c.loadJSONString(R"({"CAM":["CID_CD_CIDADE","NADA","cid_ds_cidade"],"DAD":[[7,1,"Centro"]]})");
    EXPECT_EQ(c.cid_cd_cidade, 7);
    EXPECT_EQ(c.cid_ds_cidade, "Centro");
}

TEST(LoadJsonStringTest, AOneElementObjArrayLoadsItsElement) {
    TCidade c;
    // One element counts as the entity itself; with two, the load fails and asks for a list.
    c.loadJSONString(R"({"OBJ":[{"cid_ds_cidade":"Norte"}]})");
    EXPECT_EQ(c.cid_ds_cidade, "Norte");
}

TEST(LoadJsonStringTest, PropertiesSetBeforeAFailureKeepTheirValues) {
    TTesteTipos t;
    // Loading stores members one by one and undoes nothing: the text is in place when the integer
    // refuses 12.5. Whoever catches the error holds a partly loaded entity.
    EXPECT_THROW(t.loadJSONString(R"({"OBJ":{"tst_ds_texto":"novo","tst_cd_inteiro":12.5}})"),
                 persistence::EntityLoadError);
    EXPECT_EQ(t.tst_ds_texto, "novo");
}

TEST(LoadJsonStringTest, ALaterMemberOverridesAnEarlierOne) {
    TCidade c;
    // The two spellings are different members to JSON but one property to the loader, which stores
    // both in turn, so the last one in the packet stays.
    c.loadJSONString(R"({"OBJ":{"cid_ds_uf":"SP","CID_DS_UF":"RJ"}})");
    EXPECT_EQ(c.cid_ds_uf, "RJ");
}

TEST(EntityConstructorTest, BuildsFromPacketText) {
    TCidade c(R"({"OBJ":{"cid_cd_cidade":7,"cid_ds_cidade":"Centro"}})");
    EXPECT_EQ(c.cid_cd_cidade, 7);
    EXPECT_EQ(c.cid_ds_cidade, "Centro");
    // A failing constructor leaves no object behind, unlike a failing loadJSONString, which keeps
    // the entity and what it had stored.
    EXPECT_THROW(TCidade("{"), persistence::EntityLoadError);
}

TEST(EntityConstructorTest, BuildsFromAJsonObjectAsItsObj) {
    TCidade original;
    original.cid_cd_cidade = 8;
    original.cid_ds_estado = "São Paulo";
    // AsJsonObject gives the members without an OBJ around them, and this constructor takes them
    // as such. The round trip works because the default form has upper-case names, which match
    // ignoring case; camel names would not be read back.
    TCidade copy(original.AsJsonObject());
    EXPECT_EQ(copy.cid_cd_cidade, 8);
    EXPECT_EQ(copy.cid_ds_estado, "São Paulo");
}

}  // namespace
}  // namespace talvery::testing
