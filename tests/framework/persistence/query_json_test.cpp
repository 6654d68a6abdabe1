// Query rows as the JSON records the synchronisation uploads.
#include "framework/persistence/query_json.hpp"

#include <gtest/gtest.h>

#include "support/database_test.hpp"

namespace talvery::persistence {
namespace {

class QueryJsonTest : public test::DatabaseTest {
  protected:
    Query query(const std::string& sql) { return Query(conn_.exec(sql)); }
};

TEST_F(QueryJsonTest, ARowGivesOneMemberPerColumnByItsType) {
    const Query q = query(
        "SELECT 7::integer AS x1, 0::integer AS x2, NULL::integer AS x3, 2.5::float8 AS x4, "
        "DATE '2024-02-01' AS x5, NULL::date AS x6, '  ab  '::text AS x7");
    // Integer 7 is a number, but 0 becomes the text "0" and NULL an empty text. The NULL date X6
    // is left out altogether, names are put in upper case, text is trimmed and slashes are
    // escaped.
    EXPECT_EQ(json::write(UtilsJson::qryToJson(q)),
              R"({"X1":7,"X2":"0","X3":"","X4":2.5,"X5":"01\/02\/2024","X7":"ab"})");
}

struct TypeCase {
    const char* expression;
    const char* member;  // the written member, or "" when left out
};

TEST_F(QueryJsonTest, EachColumnTypeIsWrittenByItsRule) {
    // The rule follows the column type, not the value alone: 5 is a number as integer but a text
    // as smallint, and 0.5 is a number as float8 but "0,5" as float4. Midnight of 1899-12-30
    // counts as no date and is left out, while one second later is written.
    const TypeCase cases[] = {
        {"-3::integer", R"("V":-3)"},
        {"5::smallint", R"("V":"5")"},
        {"-5::smallint", R"("V":"-5")"},
        {"0::smallint", R"("V":"0")"},
        {"NULL::smallint", R"("V":"")"},
        {"9000000000::bigint", R"("V":"9000000000")"},
        {"NULL::bigint", R"("V":"")"},
        {"1234.5::numeric(10,2)", R"("V":1234.5)"},
        {"NULL::numeric", R"("V":0)"},
        {"0.5::float4", R"("V":"0,5")"},
        {"12::real", R"("V":"12")"},
        {"NULL::real", R"("V":"")"},
        {"0.5::float8", R"("V":0.5)"},
        {"true", R"("V":true)"},
        {"NULL::boolean", R"("V":false)"},
        {"TIME '08:05:09'", R"("V":"08:05:09")"},
        {"NULL::time", R"("V":"00:00:00")"},
        {"TIMESTAMP '2024-02-01 13:45:07'", R"("V":"01\/02\/2024 13:45:07")"},
        {"TIMESTAMP '1899-12-30 00:00:00'", ""},
        {"TIMESTAMP '1899-12-30 00:00:01'", R"("V":"30\/12\/1899 00:00:01")"},
        {"NULL::timestamp", ""},
        {"DATE '1899-12-30'", ""},
        {"'ab   '::char(5)", R"("V":"ab")"},
        {"NULL::text", R"("V":"")"},
        {"'São'::varchar", R"("V":"S\u00E3o")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const Query q = query(std::string("SELECT ") + c.expression + " AS v");
        // The braces are added here, so a case with an empty member expects "{}".
        EXPECT_EQ(json::write(UtilsJson::qryToJson(q)), "{" + std::string(c.member) + "}");
    }
}

TEST_F(QueryJsonTest, AnArrayHasOneObjectPerRowAndLeavesTheQueryAfterTheLast) {
    Query q = query("SELECT g AS n FROM generate_series(1, 3) g");
    // Moves off the first row on purpose. The array still begins with 1, so the conversion starts
    // from the first row wherever the query stands.
    q.next();
    EXPECT_EQ(json::write(UtilsJson::qryToJsonArray(q)), R"([{"N":1},{"N":2},{"N":3}])");
    EXPECT_TRUE(q.eof());
}

TEST_F(QueryJsonTest, AnEmptyQueryGivesAnEmptyArrayAndIsNotMoved) {
    Query q = query("SELECT 1 AS n WHERE false");
    EXPECT_EQ(json::write(UtilsJson::qryToJsonArray(q)), "[]");
    EXPECT_EQ(q.row(), 0);
    // The overload taking the bare result must agree with the one taking a query.
    EXPECT_EQ(json::write(UtilsJson::qryToJsonArray(q.result())), "[]");
}

}  // namespace
}  // namespace talvery::persistence
