// Reading results: column lookup by name, the typed getters and how each server type reads.
#include "platform/database/result.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "core/error.hpp"
#include "platform/database/errors.hpp"
#include "support/database_test.hpp"

namespace talvery::db {
namespace {

// Sends small SELECTs to a real server and checks what Result makes of the answer: column kinds,
// text, numbers, booleans, dates and lookup by name. Tests of single values go through one() and
// read row 0, column 0 with a typed getter. Failures come in two sorts: ConversionError when the
// value does not fit the getter, and UsageError when the call itself is wrong, such as an unknown
// column, a row out of range or a date read from a text column.
class ResultTest : public test::DatabaseTest {
  protected:
    // The expression is pasted into the statement as it stands, so its cast decides which server
    // type the test sees.
    Result one(const std::string& expression) {
        return conn_.exec("SELECT " + expression + " AS v");
    }
};

struct KindCase {
    const char* expression;
    ColumnKind kind;
};

TEST_F(ResultTest, EachServerTypeHasItsColumnKind) {
    const KindCase cases[] = {
        {"'x'::text", ColumnKind::Text},
        {"'x'::varchar(5)", ColumnKind::Text},
        {"'x'::char(5)", ColumnKind::FixedText},
        {"true", ColumnKind::Boolean},
        {"1::int2", ColumnKind::Int16},
        {"1::int4", ColumnKind::Int32},
        {"1::int8", ColumnKind::Int64},
        {"1::float4", ColumnKind::Float32},
        {"1::float8", ColumnKind::Float64},
        {"1::numeric(15,2)", ColumnKind::Numeric},
        {"current_date", ColumnKind::Date},
        {"'10:00'::time", ColumnKind::Time},
        {"now()::timestamp", ColumnKind::Timestamp},
        {"now()", ColumnKind::TimestampTz},
        {"'\\x00'::bytea", ColumnKind::Bytea},
        {"'{}'::json", ColumnKind::Text},
    };
    for (const auto& c : cases) EXPECT_EQ(one(c.expression).columnKind(0), c.kind) << c.expression;
}

struct TextCase {
    const char* expression;
    const char* text;
};

// The server sends 'abc'::char(6) with three padding blanks, which must go, while leading blanks
// and the trailing blanks of varchar and text belong to the value. NULL and '' both read as "", so
// only isNull tells them apart. The timestamp case needs a session that parses day first and
// prints ISO dates.
TEST_F(ResultTest, TextReadsEveryTypeAndTrimsOnlyFixedCharacterPadding) {
    const TextCase cases[] = {
        {"'abc'::char(6)", "abc"},
        {"'  abc'::char(6)", "  abc"},
        {"''::char(3)", ""},
        {"'abc  '::varchar(6)", "abc  "},
        {"'abc  '::text", "abc  "},
        {"'ação'::text", "ação"},
        {"42::int4", "42"},
        {"12.50::numeric(15,2)", "12.50"},
        {"true", "t"},
        {"'2026-03-05'::date", "2026-03-05"},
        {"'10:00:01'::time", "10:00:01"},
        {"'05/03/2026 10:00:00'::timestamp", "2026-03-05 10:00:00"},
        {"NULL::text", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(one(c.expression).getText(0, 0), c.text) << c.expression;
}

struct NumberCase {
    const char* expression;
    std::int64_t integer;
    double real;
};

TEST_F(ResultTest, NumbersReadAsIntegersAndDoublesWhateverTheirWidth) {
    const NumberCase cases[] = {
        {"7::int2", 7, 7.0},
        {"(-32768)::int2", -32768, -32768.0},
        {"2147483647::int4", 2147483647, 2147483647.0},
        {"7::numeric(10,0)", 7, 7.0},
        {"7.00::numeric(10,2)", 7, 7.0},
        {"2.5::float4", 0, 2.5},
        {"0.1::float8", 0, 0.1},
        {"1234.56::numeric(15,2)", 0, 1234.56},
        {"NULL::int4", 0, 0.0},
    };
    for (const auto& c : cases) {
        const auto r = one(c.expression);
        // A 0 in the integer field marks a case with no integer reading, so 2.5, 0.1 and 1234.56
        // skip the integer getters. NULL also has 0 there, but isNull lets it in, because it must
        // read as 0.
        if (c.integer != 0 || r.isNull(0, 0)) {
            EXPECT_EQ(r.getInt32(0, 0), c.integer) << c.expression;
            EXPECT_EQ(r.getInt64(0, 0), c.integer) << c.expression;
        }
        EXPECT_DOUBLE_EQ(r.getDouble(0, 0), c.real) << c.expression;
        EXPECT_DOUBLE_EQ(r.getNumeric(0, 0), c.real) << c.expression;
    }
}

TEST_F(ResultTest, BigintBeyondInt32ReadsAsInt64AndFailsAsInt32) {
    const auto r = one("9000000000::int8");
    EXPECT_EQ(r.getInt64(0, 0), 9000000000LL);
    // The value is above 2147483647. Cut to 32 bits it would read as 410065408, so the getter has
    // to throw instead.
    EXPECT_THROW(r.getInt32(0, 0), ConversionError);
}

struct BadValueCase {
    const char* expression;
};

TEST_F(ResultTest, TextThatIsNotANumberOrABooleanIsAConversionError) {
    // The whole text must be a number: "12abc" is not read as 12, and an empty text fails although
    // NULL reads as 0. A numeric with a fraction is refused too, while 7.00 above reads as 7.
    const char* notNumbers[] = {"'abc'::text", "'12abc'::text", "''::text", "7.5::numeric"};
    for (const char* e : notNumbers) EXPECT_THROW(one(e).getInt32(0, 0), ConversionError) << e;
    EXPECT_THROW(one("'1,5'::text").getDouble(0, 0), ConversionError);
    EXPECT_THROW(one("'S'::text").getBool(0, 0), ConversionError);
}

TEST_F(ResultTest, BooleansAndNulls) {
    EXPECT_TRUE(one("true").getBool(0, 0));
    EXPECT_FALSE(one("false").getBool(0, 0));
    EXPECT_FALSE(one("NULL::boolean").getBool(0, 0));
    EXPECT_TRUE(one("NULL::boolean").isNull(0, 0));
}

TEST_F(ResultTest, ColumnsAreFoundByNameIgnoringCase) {
    // The server folds the unquoted name to lower case and keeps the quoted ones as written, so a
    // lookup has to ignore case on both sides.
    const auto r = conn_.exec("SELECT 1 AS codigo, 2 AS \"Nome\", 3 AS \"CAI_DS_TURNO\"");
    EXPECT_EQ(r.columns(), 3);
    EXPECT_EQ(r.getInt32(0, "CODIGO"), 1);
    EXPECT_EQ(r.getInt32(0, "nome"), 2);
    EXPECT_EQ(r.getInt32(0, "NOME"), 2);
    EXPECT_EQ(r.getInt32(0, "cai_ds_turno"), 3);
    EXPECT_EQ(r.findColumn("Cai_Ds_Turno"), 2);
    // findColumn reports a missing name with an empty optional, whereas column() throws for the
    // same name.
    EXPECT_EQ(r.findColumn("falta"), std::nullopt);
    EXPECT_THROW(r.column("falta"), UsageError);
    EXPECT_EQ(r.columnName(1), "Nome");
}

TEST_F(ResultTest, ManyColumnsAreFoundAtOnceAsOneByOne) {
    // A join's second "codigo" is never the one found.
    const auto r = conn_.exec("SELECT 1 AS codigo, 2 AS \"Nome\", 3 AS \"CODIGO\", 4 AS turno");
    const std::vector<std::string_view> names = {"TURNO", "codigo", "falta", "nome", ""};
    const auto found = r.findColumns(names);
    ASSERT_EQ(found.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(found[i], r.findColumn(names[i])) << names[i];
    }
    // The loop only shows that both lookups agree; this pins "codigo" to column 0 and not to its
    // duplicate at 2.
    EXPECT_EQ(found[1], 0);
}

TEST_F(ResultTest, RowsAndColumnsOutOfRangeAreUsageErrors) {
    const auto r = conn_.exec("SELECT 1 AS a WHERE false");
    EXPECT_EQ(r.rows(), 0);
    EXPECT_TRUE(r.empty());
    // A result without rows still describes its columns, so kinds and names can be read while any
    // cell access fails.
    EXPECT_EQ(r.columnKind(0), ColumnKind::Int32);
    EXPECT_THROW(r.getText(0, 0), UsageError);
    EXPECT_THROW(r.columnName(1), UsageError);
}

struct DateTimeCase {
    const char* expression;
    DateTimeParts parts;
};

// A time without a date falls on 1899-12-30, day zero of TDateTime. Fractions are cut to
// milliseconds, not rounded: .1234 gives 123, and 23:59:59.9996 gives 999, where rounding would
// carry into 6 March.
TEST_F(ResultTest, DatesAndTimesReadAsDateTimeValues) {
    const DateTimeCase cases[] = {
        {"'05/03/2026'::date", {2026, 3, 5, 0, 0, 0, 0}},
        {"'10:20:30'::time", {1899, 12, 30, 10, 20, 30, 0}},
        {"'05/03/2026 10:00:00'::timestamp", {2026, 3, 5, 10, 0, 0, 0}},
        {"'05/03/2026 10:00:00.1234'::timestamp", {2026, 3, 5, 10, 0, 0, 123}},
        {"'05/03/2026 23:59:59.9996'::timestamp", {2026, 3, 5, 23, 59, 59, 999}},
        {"'31/12/1899 00:00:00'::timestamp", {1899, 12, 31, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(one(c.expression).getDateTime(0, 0), TDateTime(encodeDateTime(c.parts)))
            << c.expression;
    }
    EXPECT_TRUE(one("NULL::timestamp").getDateTime(0, 0).isZero());
    EXPECT_EQ(one("'05/03/2026'::date").getDate(0, 0).days(), encodeDateTime({2026, 3, 5}));
}

TEST_F(ResultTest, TimestampWithTimeZoneReadsAsTheWallTimeShown) {
    // In this zone 13:00 UTC is shown as 10:00-03. getDateTime keeps the 10:00 and drops the
    // offset, so the result depends on the session's time zone.
    conn_.exec("SET TIME ZONE 'America/Sao_Paulo'");
    const auto r = one("'2026-03-05 13:00:00+00'::timestamptz");
    EXPECT_EQ(r.getText(0, 0), "2026-03-05 10:00:00-03");
    EXPECT_EQ(r.getDateTime(0, 0), TDateTime(encodeDateTime({2026, 3, 5, 10, 0, 0, 0})));
}

TEST_F(ResultTest, DateTimeOfANonDateColumnOrAnInfiniteDateIsAnError) {
    EXPECT_THROW(one("'x'::text").getDateTime(0, 0), UsageError);
    EXPECT_THROW(one("'infinity'::timestamp").getDateTime(0, 0), ConversionError);
    EXPECT_THROW(one("'0044-03-15 BC'::date").getDateTime(0, 0), ConversionError);
}

}  // namespace
}  // namespace talvery::db
