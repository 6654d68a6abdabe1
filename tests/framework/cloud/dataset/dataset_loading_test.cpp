// Loading reply packets into a TJsonClientDataSet: every packet form, how keys find fields,
// how JSON values become field values, the events and the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/datetime.hpp"
#include "core/error.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "support/scoped_time_zone.hpp"

namespace talvery::cloud {
namespace {

using dataset::FieldType;
using Rows = std::vector<std::string>;

// Each record as "a|b" (the texts of fields a and b).
Rows rowsOf(TJsonClientDataSet& ds, const std::vector<std::string>& fields) {
    // Walks the cursor from the first record to Eof and leaves it there, so a test that checks
    // where a load left the cursor has to do so before it calls this.
    Rows out;
    ds.First();
    while (!ds.Eof()) {
        std::string r;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) r += '|';
            // Null gets its own mark because an empty text and a null would otherwise look alike
            // in the joined row. A field that was filled with zero shows as "0", so "1|0" and
            // "1|<null>" are different results.
            r += ds.FieldByName(fields[i]).IsNull() ? "<null>"
                                                    : ds.FieldByName(fields[i]).AsString();
        }
        out.push_back(r);
        ds.Next();
    }
    return out;
}

// One packet and the rows it must give in both datasets. The reader appends a record and then
// fills what the packet names, so an integer field the packet leaves out is expected as 0 and not
// as null.
struct PacketCase {
    const char* name;
    const char* packet;
    Rows master;  // a|b of each record
    Rows detail;  // a|b of each detail record
};

class PacketForms : public ::testing::TestWithParam<PacketCase> {};

TEST_P(PacketForms, BecomeRecords) {
    const PacketCase& c = GetParam();
    // The detail is declared before the source and the master because each of those holds a
    // pointer to the one before. Locals are destroyed in reverse order, so no pointer outlives its
    // target.
    TJsonClientDataSet detalhe("jcdsDetalhe");
    detalhe.AddFields({dataset::IntegerField("a"), dataset::IntegerField("b")});
    TJsonDataSource fonte{&detalhe};
    TJsonClientDataSet ds("jcdsMestre");
    ds.AddFields({dataset::IntegerField("a"), dataset::IntegerField("b")});
    ds.DetailSource = &fonte;

    // The second argument asks for the earlier rows to be emptied first. The detail gets its rows
    // through DetailSource during this same call and is never loaded directly here.
    ds.LoadFromJson(c.packet, true);
    EXPECT_EQ(rowsOf(ds, {"a", "b"}), c.master);
    EXPECT_EQ(rowsOf(detalhe, {"a", "b"}), c.detail);
    EXPECT_EQ(ds.ChangeCount(), 0u);  // loaded rows are no pending changes
    // Change logging must be on again and the controls enabled once the load is over. A load that
    // left either one switched would affect later edits, which this test would otherwise not
    // notice.
    EXPECT_TRUE(ds.LogChanges());
    EXPECT_FALSE(ds.ControlsDisabled());
}

// CAM names the columns and DAD holds the values by position: with CAM ["a","b"], the row [3]
// fills only a and gives "3|0", while with CAM ["b"] the row [7,8,9] uses 7 and drops the rest.
// Rows come in the order MES, CAM with DAD, OBJ, whatever the order in the text: OrderMesCamObj
// has OBJ first, yet its 3 is the last row. Envelope keys are matched exactly, so "obj" gives no
// record.
INSTANTIATE_TEST_SUITE_P(
    Packets, PacketForms,
    ::testing::Values(
        PacketCase{"ObjOneObject", R"({"RET":0,"OBJ":{"a":1,"b":2}})", {"1|2"}, {}},
        PacketCase{"ObjArray", R"({"RET":0,"OBJ":[{"a":1},{"a":2,"b":3}]})", {"1|0", "2|3"}, {}},
        PacketCase{
            "CamDadRows", R"({"RET":0,"CAM":["a","b"],"DAD":[[1,2],[3]]})", {"1|2", "3|0"}, {}},
        PacketCase{"CamOneNamePlainValues", R"({"CAM":["a"],"DAD":[5,6]})", {"5|0", "6|0"}, {}},
        PacketCase{
            "CamValuesBeyondTheListIgnored", R"({"CAM":["b"],"DAD":[[7,8,9]]})", {"0|7"}, {}},
        PacketCase{"MesAndDet",
                   R"({"MES":{"a":1},"DET":[{"a":10,"b":11},{"a":12}]})",
                   {"1|0"},
                   {"10|11", "12|0"}},
        PacketCase{"OrderMesCamObj",
                   R"({"OBJ":{"a":3},"CAM":["a"],"DAD":[2],"MES":{"a":1}})",
                   {"1|0", "2|0", "3|0"},
                   {}},
        PacketCase{"RetOnly", R"({"RET":0})", {}, {}},
        PacketCase{"CamWithoutDadIsNoRow", R"({"RET":0,"CAM":["a","b"]})", {}, {}},
        PacketCase{"CamWithNullDadIsNoRow", R"({"CAM":["a"],"DAD":null,"OBJ":{"a":4}})", {"4|0"}, {}},
        PacketCase{"KeysAreCaseSensitive", R"({"obj":{"a":1}})", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacketDetail, DetWithoutDetailSourceIsIgnoredAndEmptyDetLeavesTheDetail) {
    TJsonClientDataSet ds;
    ds.AddField(dataset::IntegerField("a"));
    ds.LoadFromJson(R"({"MES":{"a":1},"DET":[{"a":2}]})", true);
    // The count of one shows that the DET record did not end up as a second row of the master.
    EXPECT_EQ(ds.RecordCount(), 1u);

    TJsonClientDataSet detalhe;
    detalhe.AddField(dataset::IntegerField("a"));
    detalhe.LoadFromJson(R"({"OBJ":{"a":9}})", true);
    TJsonDataSource fonte{&detalhe};
    ds.DetailSource = &fonte;
    // The argument true empties the master only. An empty DET array gives the detail nothing to
    // load, so its 9 from the earlier load has to survive.
    ds.LoadFromJson(R"({"MES":{"a":1},"DET":[]})", true);
    EXPECT_EQ(rowsOf(detalhe, {"a"}), Rows{"9"});
}

// Without a detail dataset DET is not read, whatever it holds: a failure text, a number, an
// array of anything.
struct LooseDetCase {
    // The packets put into DET what a detail dataset could not take, and the expected rows come
    // from the other members alone.
    const char* name;
    const char* packet;
    Rows master;
};

class DetWithoutDetailSource : public ::testing::TestWithParam<LooseDetCase> {};

TEST_P(DetWithoutDetailSource, IsIgnored) {
    TJsonClientDataSet ds;
    ds.AddFields({dataset::IntegerField("a"), dataset::IntegerField("b")});
    // DetailSource stays unset, which is the whole condition under test. The same kind of packet
    // is refused once a source is set, as the DetWithDetailSource test shows.
    ds.LoadFromJson(GetParam().packet, true);
    EXPECT_EQ(rowsOf(ds, {"a", "b"}), GetParam().master);
}

// FailureText must pass without an error and without a row, because a refusal may carry its text
// in DET. In the other cases the rows from OBJ, MES or CAM must still load: the ArrayOfTexts
// packet gives "0|2", where 2 is the b of MES and 0 is the untouched a.
INSTANTIATE_TEST_SUITE_P(
    Packets, DetWithoutDetailSource,
    ::testing::Values(LooseDetCase{"FailureText", R"({"RET":1,"DET":"erro x"})", {}},
                      LooseDetCase{"Number", R"({"RET":1,"DET":7,"OBJ":{"a":1}})", {"1|0"}},
                      LooseDetCase{"ArrayOfTexts", R"({"DET":["x","y"],"MES":{"b":2}})", {"0|2"}},
                      LooseDetCase{"Object", R"({"DET":{"a":1},"CAM":["a"],"DAD":[3]})", {"3|0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetWithDetailSource, ThatIsNoArrayOfObjectsIsRefused) {
    TJsonClientDataSet detalhe;
    detalhe.AddField(dataset::IntegerField("a"));
    TJsonDataSource fonte{&detalhe};
    TJsonClientDataSet ds;
    ds.AddField(dataset::IntegerField("a"));
    ds.DetailSource = &fonte;
    // This packet loads without complaint when there is no detail. With a source set, DET has to
    // be an array of objects, and a text there raises an Error.
    EXPECT_THROW(ds.LoadFromJson(R"({"RET":1,"DET":"erro x"})", true), Error);
}

TEST(PacketKeys, CamelKeyFindsTheSnakeFieldAndUnderscoredKeysMustMatch) {
    TJsonClientDataSet ds;
    ds.AddFields({dataset::IntegerField("prf_cd_prazo"), dataset::IntegerField("cli_cd_cliente")});
    // Three kinds of key in one object: prfCdPrazo finds prf_cd_prazo by its camel form,
    // CLI_CD_CLIENTE finds its field without regard to case, and prf_cd_outro has no field and is
    // skipped without an error. The skipped value 1 must not land in prf_cd_prazo, whose name only
    // begins alike.
    ds.LoadFromJson(R"({"OBJ":{"prfCdPrazo":5,"CLI_CD_CLIENTE":7,"prf_cd_outro":1}})", true);
    EXPECT_EQ(rowsOf(ds, {"prf_cd_prazo", "cli_cd_cliente"}), Rows{"5|7"});
    // LocalizarCampo returns the address of the dataset's own field, not a copy, so comparing
    // pointers is enough. For an unknown key it returns nullptr, which a caller has to test for.
    EXPECT_EQ(ds.LocalizarCampo("cliCdCliente"), &ds.FieldByName("cli_cd_cliente"));
    EXPECT_EQ(ds.LocalizarCampo("prf_cd_outro"), nullptr);
}

// One JSON value and the text a field of the given type shows for it afterwards. The expected text
// is in the display form, with a decimal comma and day-first dates.
struct ValueCase {
    const char* name;
    FieldType type;
    const char* json;      // the value in {"OBJ":{"f":<json>}}
    const char* expected;  // AsString of the field; "<null>" for null
};

class FieldValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FieldValues, FollowTheFieldType) {
    const ValueCase& c = GetParam();
    TJsonClientDataSet ds;
    // Only the String field is given a size, here 60; the other types get 0.
    ds.AddField(dataset::FieldDef{"f", c.type, c.type == FieldType::String ? 60 : 0});
    // The value is put into the packet as raw JSON, so a text case has to bring its own quotes.
    // That is how "17" and 17 can be told apart in the list below.
    ds.LoadFromJson(std::string(R"({"OBJ":{"f":)") + c.json + "}}", true);
    ds.First();
    const auto& f = ds.FieldByName("f");
    EXPECT_EQ(f.IsNull() ? std::string("<null>") : f.AsString(), c.expected);
}

// In a text the point is a grouping mark and the comma the decimal one: "1.234,56" reads as
// 1234,56 and "12.5" as 125, while the JSON number 12.5 stays 12,5. The LargeInt value is 2^53 +
// 1, which a double cannot hold, so a detour through a double would show as ...992. Only the JSON
// value true makes a Boolean true. TextFromNumber keeps its trailing zero, so the number's own
// text must reach the field.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldValues,
    ::testing::Values(
        ValueCase{"FloatTextWithGrouping", FieldType::Float, R"("1.234,56")", "1234,56"},
        ValueCase{"FloatNumber", FieldType::Float, "12.5", "12,5"},
        ValueCase{"FloatTextWithPointLosesIt", FieldType::Float, R"("12.5")", "125"},
        ValueCase{"FloatTextNotANumber", FieldType::Float, R"("abc")", "0"},
        ValueCase{"FloatNull", FieldType::Float, "null", "<null>"},
        ValueCase{"IntegerNumber", FieldType::Integer, "42", "42"},
        ValueCase{"LargeIntNumber", FieldType::LargeInt, "9007199254740993", "9007199254740993"},
        ValueCase{"IntegerText", FieldType::Integer, R"("17")", "17"},
        ValueCase{"BooleanTrue", FieldType::Boolean, "true", "True"},
        ValueCase{"BooleanNumberOneIsFalse", FieldType::Boolean, "1", "False"},
        ValueCase{"BooleanTextTrueIsFalse", FieldType::Boolean, R"("true")", "False"},
        ValueCase{"DateIso", FieldType::Date, R"("2024-03-05")", "05/03/2024"},
        ValueCase{"DateDayFirstText", FieldType::Date, R"("05/03/2024")", "05/03/2024"},
        ValueCase{"DateTimeIsoLocal", FieldType::DateTime, R"("2024-03-05T14:30:00.000")",
                  "05/03/2024 14:30:00"},
        ValueCase{"DateTimeText", FieldType::DateTime, R"("05/03/2024 14:30:00")",
                  "05/03/2024 14:30:00"},
        // Every date shape the cloud's writers use; the zero date and the empty text are none.
        ValueCase{"DateZeroDateIsNull", FieldType::Date, R"("0000-00-00")", "<null>"},
        ValueCase{"DateTimeZeroDateIsNull", FieldType::DateTime, R"("0000-00-00 00:00:00")",
                  "<null>"},
        ValueCase{"DateEmptyIsNull", FieldType::Date, R"("")", "<null>"},
        ValueCase{"DateTimeEmptyIsNull", FieldType::DateTime, R"("")", "<null>"},
        ValueCase{"DateNullIsNull", FieldType::Date, "null", "<null>"},
        ValueCase{"DateFromIsoDateTime", FieldType::Date, R"("2024-03-05T14:30:00")", "05/03/2024"},
        ValueCase{"DateFromDayFirstDateTime", FieldType::Date, R"("05/03/2024 14:30:00")",
                  "05/03/2024"},
        ValueCase{"DateTimeIsoDateAlone", FieldType::DateTime, R"("2024-03-05")", "05/03/2024"},
        ValueCase{"DateTimeIsoWithABlank", FieldType::DateTime, R"("2024-03-05 14:30:07")",
                  "05/03/2024 14:30:07"},
        ValueCase{"DateTimeDayFirstWithoutSeconds", FieldType::DateTime, R"("05/03/2024 14:30")",
                  "05/03/2024 14:30:00"},
        ValueCase{"TimeText", FieldType::Time, R"("14:30")", "14:30:00"},
        ValueCase{"TimeFromIsoDateTime", FieldType::Time, R"("2024-03-05T14:30:07")", "14:30:07"},
        // A date or time that does not read is none (with one line for the record), not an
        // error that leaves the record out; 24:00 is the end of the day.
        ValueCase{"DateTheMonthLacksIsNull", FieldType::Date, R"("2026-02-30")", "<null>"},
        ValueCase{"DateTimeOfAnHourTheDayLacksIsNull", FieldType::DateTime,
                  R"("05/03/2024 25:00:00")", "<null>"},
        ValueCase{"TimeThatIsNoTimeIsNull", FieldType::Time, R"("amanhã")", "<null>"},
        ValueCase{"TimeAtTheEndOfTheDay", FieldType::Time, R"("24:00:00")", "24:00:00"},
        // A flag sent as a JSON boolean is the flag the site compares with "S".
        ValueCase{"TextFromTrueIsTheFlagS", FieldType::String, "true", "S"},
        ValueCase{"TextFromFalseIsTheFlagN", FieldType::String, "false", "N"},
        ValueCase{"TextArrayWithoutBrackets", FieldType::String, R"(["a","b"])", R"("a","b")"},
        ValueCase{"TextEmptyIsNull", FieldType::String, R"("")", "<null>"},
        ValueCase{"TextFromNumber", FieldType::String, "12.50", "12.50"},
        ValueCase{"WideMemoText", FieldType::WideMemo, R"("livre")", "livre"},
        ValueCase{"WideMemoObject", FieldType::WideMemo, R"({"x":[1,2]})", R"({"x":[1,2]})"},
        ValueCase{"BlobArray", FieldType::Blob, "[1,2]", "[1,2]"},
        ValueCase{"CurrencyNumber", FieldType::Currency, "12.5", "12,5"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text with an offset or Z, the zone in which it is read, and the local reading it must give.
// The milliseconds stand apart from the field's text because that text does not show them.
struct ZonedCase {
    const char* name;
    const char* zone;
    const char* text;
    const char* local;  // the field's text afterwards
    int millisecond;
};

class DateTimeWithZone : public ::testing::TestWithParam<ZonedCase> {};

TEST_P(DateTimeWithZone, IsTheSameInstantInLocalTime) {
    const ZonedCase& c = GetParam();
    // The zone must be set before the load, since the conversion to local time takes place while
    // the field is filled.
    testing::ScopedTimeZone tz(c.zone);
    TJsonClientDataSet ds;
    ds.AddField(dataset::DateTimeField("f"));
    ds.LoadFromJson(std::string(R"({"OBJ":{"f":")") + c.text + "\"}}", true);
    ds.First();
    EXPECT_EQ(ds.FieldByName("f").AsString(), c.local);
    // AsString gives "14:30:00" with or without a fraction, so only the decoded parts can show
    // that .123 was kept and that the other cases gained no stray millisecond.
    EXPECT_EQ(decodeDateTime(ds.FieldByName("f").AsDateTime()).millisecond, c.millisecond);
}

// 14:30 at -03:00 is 17:30 UTC, which in Kolkata at +05:30 is 23:00 on the same day. The summer
// time pairs sit on both sides of the change: in São Paulo 02:59:59Z is still 23:59:59 on the 3rd,
// and one second later the clock shows 01:00 on the 4th, as midnight is skipped. A local midnight
// has no time part in its text, so SaoPauloMidnight expects the date alone.
INSTANTIATE_TEST_SUITE_P(
    Zones, DateTimeWithZone,
    ::testing::Values(
        ZonedCase{"UtcFromOffset", "UTC", "2024-03-05T14:30:00.000-03:00", "05/03/2024 17:30:00", 0},
        ZonedCase{"UtcFromZ", "UTC", "2024-03-05T12:00:00Z", "05/03/2024 12:00:00", 0},
        ZonedCase{"SaoPauloOwnOffset", "America/Sao_Paulo", "2024-03-05T14:30:00.000-03:00",
                  "05/03/2024 14:30:00", 0},
        ZonedCase{"SaoPauloFromZ", "America/Sao_Paulo", "2024-03-05T17:30:00Z",
                  "05/03/2024 14:30:00", 0},
        ZonedCase{"SaoPauloWithoutMilliseconds", "America/Sao_Paulo", "2024-03-05T14:31:00-03:00",
                  "05/03/2024 14:31:00", 0},
        ZonedCase{"SaoPauloMillisecondsKept", "America/Sao_Paulo", "2024-03-05T14:30:00.123-03:00",
                  "05/03/2024 14:30:00", 123},
        ZonedCase{"SaoPauloMidnight", "America/Sao_Paulo", "2024-03-06T00:00:00.000-03:00",
                  "06/03/2024", 0},
        ZonedCase{"SaoPauloSummerTimeBegins", "America/Sao_Paulo", "2018-11-04T03:00:00Z",
                  "04/11/2018 01:00:00", 0},
        ZonedCase{"SaoPauloLastSecondBefore", "America/Sao_Paulo", "2018-11-04T02:59:59Z",
                  "03/11/2018 23:59:59", 0},
        ZonedCase{"KolkataHalfHour", "Asia/Kolkata", "2024-03-05T14:30:00.000-03:00",
                  "05/03/2024 23:00:00", 0},
        ZonedCase{"KolkataNextDay", "Asia/Kolkata", "2024-03-05T20:00:00Z", "06/03/2024 01:30:00",
                  0},
        ZonedCase{"KolkataCompactOffset", "Asia/Kolkata", "2024-03-05T20:00:00+0530",
                  "05/03/2024 20:00:00", 0},
        ZonedCase{"LondonSummerTimeBegins", "Europe/London", "2024-03-31T01:00:00Z",
                  "31/03/2024 02:00:00", 0},
        ZonedCase{"LondonLastMillisecondBefore", "Europe/London", "2024-03-31T00:59:59.999Z",
                  "31/03/2024 00:59:59", 999}),
    [](const auto& info) { return std::string(info.param.name); });

// Every minute of one day: a reading a second early shows in a good share of them.
TEST(DateTimeWithZoneEveryMinute, LandsOnTheWholeMinute) {
    // The offset written in each text is the one this zone has on that date, so the local reading
    // must equal the hour and minute in the text and the loop needs no table of expected values.
    testing::ScopedTimeZone tz("America/Sao_Paulo");
    TJsonClientDataSet ds;
    ds.AddField(dataset::DateTimeField("f"));
    for (int minute = 0; minute < 24 * 60; ++minute) {
        char text[40];
        std::snprintf(text, sizeof text, "2024-03-05T%02d:%02d:00.000-03:00", minute / 60,
                      minute % 60);
        // Emptying on each pass keeps a single record, so First always lands on the minute being
        // tested.
        ds.LoadFromJson(std::string(R"({"OBJ":{"f":")") + text + "\"}}", true);
        ds.First();
        const DateTimeParts p = decodeDateTime(ds.FieldByName("f").AsDateTime());
        // A reading that fell just short of the minute would give the minute before with 59
        // seconds: 14:30 would come back as 869 instead of 870. ASSERT ends the test at the first
        // miss instead of reporting up to 1440 of them.
        ASSERT_EQ(p.hour * 60 + p.minute, minute) << text;
        ASSERT_EQ(p.second, 0) << text;
    }
}

TEST(FieldValuesDate, AFieldAbsentFromThePacketKeepsItsAppendValue) {
    TJsonClientDataSet ds;
    ds.AddFields({dataset::IntegerField("a"), dataset::DateTimeField("quando")});
    // The packet does not name quando, so the load leaves the date that Append put there. That
    // differs from a null in the packet, which clears the field, as the DateNullIsNull case shows.
    ds.LoadFromJson(R"({"OBJ":{"a":1}})", true);
    ds.First();
    EXPECT_GT(ds.FieldByName("quando").AsDateTime(), 45000.0);  // today, not zero
}

struct NumberCase {
    const char* name;
    const char* json;
    double expected;
};

class ConverteStrToNumero : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ConverteStrToNumero, ReadsTextsWithTheDecimalComma) {
    // The conversion is a static call on a parsed JSON value and needs no dataset. It follows the
    // rules of the Float fields: the text "12.5" gives 125, while the number 12.5 is taken as it
    // is.
    EXPECT_DOUBLE_EQ(TJsonClientDataSet::ConverteStrToNumero(json::parse(GetParam().json)),
                     GetParam().expected);
}

// Whatever is neither a number nor a readable text gives 0 and no error. The Boolean case guards
// against true being taken as 1.
INSTANTIATE_TEST_SUITE_P(Values, ConverteStrToNumero,
                         ::testing::Values(NumberCase{"Number", "12.5", 12.5},
                                           NumberCase{"GroupedText", R"("1.234,56")", 1234.56},
                                           NumberCase{"PointText", R"("12.5")", 125},
                                           NumberCase{"CommaText", R"("0,5")", 0.5},
                                           NumberCase{"NotANumber", R"("abc")", 0},
                                           NumberCase{"Boolean", "true", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The messages are compared character by character, accents and full stops included. The wording
// for an empty packet differs between LoadFromJson, LoadFromDataJson and the tag functions, so one
// cannot stand for another.
struct ErrorCase {
    const char* name;
    const char* packet;
    const char* message;
};

class PacketErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PacketErrors, FailWithTheirMessageAndLeaveNoRecord) {
    TJsonClientDataSet ds;
    ds.AddFields({dataset::IntegerField("a"), dataset::IntegerField("b")});
    try {
        ds.LoadFromJson(GetParam().packet, true);
        // FAIL records the failure and returns from the test, so the state checks after the try
        // block are skipped when no error was raised.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // ObjElementNotObject is the telling case: its first element {"a":1} is good, yet no record
    // may remain. An error in the packet's shape leaves no rows, unlike a conversion error, which
    // keeps the rows posted before it.
    EXPECT_EQ(ds.RecordCount(), 0u);
    // IntegerFieldGivenAText fails after its record was appended, so the reader has to cancel that
    // record. Left in Insert, it could be posted by the next move of the cursor.
    EXPECT_NE(ds.State(), dataset::DataSetState::Insert);  // no half-filled record left
    // The same two settings that a good load hands back must also be restored on the way out
    // through an exception.
    EXPECT_TRUE(ds.LogChanges());
    EXPECT_FALSE(ds.ControlsDisabled());
}

INSTANTIATE_TEST_SUITE_P(
    Packets, PacketErrors,
    ::testing::Values(
        ErrorCase{"EmptyText", "", "Pacote JSON vazio"},
        ErrorCase{"NotJson", "{RET:0", "O pacote JSON é inválido."},
        ErrorCase{"NotAnObject", "[1]", "O pacote JSON é inválido."},
        ErrorCase{"DadRowNotArray", R"({"CAM":["a","b"],"DAD":[1]})", "O pacote JSON é inválido."},
        ErrorCase{"ObjNeitherObjectNorArray", R"({"OBJ":5})", "O pacote JSON é inválido."},
        ErrorCase{"ObjElementNotObject", R"({"OBJ":[{"a":1},2]})", "O pacote JSON é inválido."},
        ErrorCase{"IntegerFieldGivenAText", R"({"OBJ":{"a":"x"}})",
                  "'x' is not a valid integer value"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PacketErrorsAfterRows, RecordsPostedBeforeAConversionErrorStay) {
    TJsonClientDataSet ds;
    ds.AddField(dataset::IntegerField("a"));
    // The second of three records fails: the first has been posted and stays, the second is
    // dropped and the third is not loaded. A caller that catches this error therefore has to
    // expect a partly filled dataset.
    EXPECT_THROW(ds.LoadFromJson(R"({"OBJ":[{"a":1},{"a":"x"},{"a":3}]})", true),
                 dataset::FieldConversionError);
    EXPECT_EQ(rowsOf(ds, {"a"}), Rows{"1"});
}

TEST(PacketEvents, RaisedAroundTheLoadAndTheFlagMovesToTheFirstRecord) {
    TJsonClientDataSet ds;
    ds.AddField(dataset::IntegerField("a"));
    std::vector<std::string> order;
    ds.OnAntesCarregarDados = [&] { order.push_back("antes"); };
    // The flag comes in by reference and holds false at this point. Setting it to true asks the
    // loader to move to the first record after the event returns.
    ds.OnDadosCarregados = [&](bool& first) {
        order.push_back(first ? "depois:true" : "depois:false");
        first = true;
    };
    ds.LoadFromJson(R"({"OBJ":[{"a":1},{"a":2}]})", true);
    // One event before and one after the whole load, not one for each record. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(order, (std::vector<std::string>{"antes", "depois:false"}));
    // The cursor is read directly, without rowsOf, which would move it and hide the result.
    EXPECT_EQ(ds.FieldByName("a").AsInteger(), 1);
    EXPECT_TRUE(ds.Bof());
}

TEST(PacketEvents, WithoutTheEventTheCursorStaysOnTheLastLoadedRecord) {
    TJsonClientDataSet ds;
    ds.AddField(dataset::IntegerField("a"));
    ds.LoadFromJson(R"({"OBJ":[{"a":1},{"a":2}]})", true);
    // The loader itself does not go back to the start: after two records the current one is the
    // second. Code that needs the first record has to call First or set the flag in
    // OnDadosCarregados.
    EXPECT_EQ(ds.FieldByName("a").AsInteger(), 2);
}

TEST(LoadFromJson, KeepsEarlierRowsWhenNotAskedToEmpty) {
    TJsonClientDataSet ds;
    ds.AddField(dataset::IntegerField("a"));
    ds.LoadFromJson(R"({"OBJ":{"a":1}})", true);
    // With false the new record is added after the earlier ones; with true, as in the last call,
    // the rows 1 and 2 are gone and only 3 is left.
    ds.LoadFromJson(R"({"OBJ":{"a":2}})", false);
    EXPECT_EQ(rowsOf(ds, {"a"}), (Rows{"1", "2"}));
    ds.LoadFromJson(R"({"OBJ":{"a":3}})", true);
    EXPECT_EQ(rowsOf(ds, {"a"}), Rows{"3"});
}

TEST(LoadFromJson, ReopensATableLeftClosedByARefusedOpen) {
    TJsonClientDataSet ds("JCDSFechamentoTurnoPdv");
    ds.AddField(dataset::IntegerField("a"));
    ds.Rotina = "TALVERY_PDV";  // no function: Open refuses and leaves the table closed
    EXPECT_THROW(ds.Open(), Error);
    EXPECT_FALSE(ds.Active());
    // LoadFromJson has to open the table by itself when it finds it closed; the rows below could
    // not be read otherwise.
    ds.LoadFromJson(R"({"OBJ":{"a":4}})", true);
    EXPECT_EQ(rowsOf(ds, {"a"}), Rows{"4"});
}

// An absent tag is not an error: message is then nullptr and the rows stay "9". The other rows
// equal to "9" belong to cases that do raise an error.
struct TagCase {
    const char* name;
    const char* packet;
    const char* tag;
    Rows rows;            // afterwards; the dataset held "9" before
    const char* message;  // error, or nullptr
};

class LoadFromJSONByTag : public ::testing::TestWithParam<TagCase> {};

// Both entries, the packet given as a view and by reference, do the same.
TEST_P(LoadFromJSONByTag, LoadsThePacketUnderTheTag) {
    const TagCase& c = GetParam();
    using Entrada = void (*)(TJsonClientDataSet&, const std::string&, const char*);
    // The lambdas capture nothing and so convert to plain function pointers, which lets both
    // entries share one table and one body of checks.
    const std::pair<const char*, Entrada> entradas[] = {
        {"LoadFromJSONByTag",
         [](TJsonClientDataSet& ds, const std::string& p, const char* t) {
             ds.LoadFromJSONByTag(p, t, true);
         }},
        {"PLoadFromJSONByTag",
         [](TJsonClientDataSet& ds, const std::string& p, const char* t) {
             ds.PLoadFromJSONByTag(p, t, true);
         }},
    };
    for (const auto& [nome, entrada] : entradas) {
        SCOPED_TRACE(nome);
        // Each entry gets a fresh dataset, so rows loaded through the first cannot satisfy the
        // checks for the second.
        TJsonClientDataSet ds;
        ds.AddField(dataset::IntegerField("a"));
        // The row 9 tells "left as it was" from "emptied", which would look the same with a
        // dataset that began empty.
        ds.LoadFromJson(R"({"OBJ":{"a":9}})", true);
        const std::string pacote = c.packet;
        if (c.message) {
            try {
                entrada(ds, pacote, c.tag);
                // ADD_FAILURE does not return, unlike FAIL, so the row checks and the second entry
                // still run.
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        } else {
            entrada(ds, pacote, c.tag);
        }
        // Both entries are told to empty the dataset, yet 9 must remain when the tag is absent,
        // empty or not an object. The rows may go only after the tagged value has been found and
        // accepted.
        EXPECT_EQ(rowsOf(ds, {"a"}), c.rows);
        // The packet passed by reference must come back unchanged, so a caller can read another
        // tag from the same text.
        EXPECT_EQ(pacote, c.packet);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, LoadFromJSONByTag,
    ::testing::Values(
        TagCase{"Present",
                R"({"RET":0,"ITENS":{"OBJ":[{"a":1},{"a":2}]}})",
                "ITENS",
                {"1", "2"},
                nullptr},
        TagCase{"PresentInCamDad",
                R"({"TURNOS_HORAS":{"CAM":["a"],"DAD":[4]}})",
                "TURNOS_HORAS",
                {"4"},
                nullptr},
        TagCase{"AbsentLeavesTheDatasetAsItWas", R"({"RET":0})", "ITENS_EXCLUIDOS", {"9"}, nullptr},
        TagCase{"EmptyPacket", "", "ITENS", {"9"}, "O pacote JSON vazio."},
        TagCase{"EmptyTag",
                R"({"RET":0})",
                "",
                {"9"},
                "Tag a ser lida no pacote JSON não foi informada."},
        TagCase{"TaggedValueNotAnObject",
                R"({"ITENS":[1]})",
                "ITENS",
                {"9"},
                "O pacote JSON é inválido."}),
    [](const auto& info) { return std::string(info.param.name); });

struct DataJsonCase {
    const char* name;
    const char* json;  // the text of an OBJ value
    bool limpar;
    Rows rows;            // a|b afterwards; the dataset held "9|0" before (Append starts b at 0)
    const char* message;  // error, or nullptr
};

// gtest calls this to print a parameter; without it the struct would be shown as raw bytes. It has
// to stay in the namespace of the struct, where argument-dependent lookup finds it.
void PrintTo(const DataJsonCase& c, std::ostream* os) { *os << c.name; }

class LoadFromDataJson : public ::testing::TestWithParam<DataJsonCase> {};

TEST_P(LoadFromDataJson, LoadsTheTextAsTheObjOfAPacket) {
    const DataJsonCase& c = GetParam();
    TJsonClientDataSet ds;
    ds.AddFields({dataset::IntegerField("a"), dataset::IntegerField("b")});
    ds.LoadFromJson(R"({"OBJ":{"a":9}})", true);
    int cargas = 0;
    // The handler is attached after the row 9 was loaded, so the count covers only the load under
    // test.
    ds.OnAntesCarregarDados = [&] { ++cargas; };
    if (c.message) {
        try {
            ds.LoadFromDataJson(c.json, c.limpar);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    } else {
        ds.LoadFromDataJson(c.json, c.limpar);
    }
    // A text that does not parse still costs the earlier rows when limpar is true, as NotJson
    // expects none, while an empty text is refused before anything is emptied and leaves "9|0".
    EXPECT_EQ(rowsOf(ds, {"a", "b"}), c.rows);
    // The event before the load is raised even for a text that then turns out to be invalid. Only
    // the empty text is turned away earlier, with a count of 0.
    EXPECT_EQ(cargas, std::string_view(c.json).empty() ? 0 : 1);
}

// SeveralValues would become a valid packet with its own CAM and DAD if the text were simply
// pasted after "OBJ":, and would then load a row with 5. It must be refused as a whole, so the
// text has to be checked as one single value.
INSTANTIATE_TEST_SUITE_P(
    Textos, LoadFromDataJson,
    ::testing::Values(
        DataJsonCase{"OneObject", R"({"a":1,"b":2})", true, {"1|2"}, nullptr},
        DataJsonCase{"ArrayOfObjects", R"([{"a":1},{"a":3,"b":4}])", true,
                     {"1|0", "3|4"}, nullptr},
        DataJsonCase{"KeepsEarlierRows", R"({"a":2})", false, {"9|0", "2|0"}, nullptr},
        DataJsonCase{"Empty", "", true, {"9|0"}, "Pacote JSON vazio."},
        DataJsonCase{"NotJson", R"({"a":)", true, {}, "O pacote JSON é inválido."},
        DataJsonCase{"NotJsonKeepsEarlierRows", R"({"a":)", false, {"9|0"},
                     "O pacote JSON é inválido."},
        // A text that is more than one value adds no envelope member of its own.
        DataJsonCase{"SeveralValues", R"({"a":1},"CAM":["a"],"DAD":[5])", false, {"9|0"},
                     "O pacote JSON é inválido."},
        DataJsonCase{"NotAnObject", "7", false, {"9|0"}, "O pacote JSON é inválido."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::cloud
