// The camel-case JSON form writes date-times as ISO 8601 local time with the offset in force
// at that date under the process's time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "all_types_entity.hpp"
#include "core/datetime.hpp"
#include "json/json.hpp"
#include "support/case_name.hpp"
#include "support/scoped_time_zone.hpp"

namespace talvery::testing {
namespace {

// Checks the ISO 8601 text of date-times, first straight from toIso8601 over a table of zones and
// dates, then through an entity's camel-case JSON. Each test sets the process's time zone before
// it encodes anything, because the suffix depends on both zone and date: Z at a zero offset, a
// signed hh:mm otherwise.
struct IsoCase {
    const char* zone;
    // Year, month, day, hour, minute, second, millisecond: {2024, 3, 5, 14, 30, 0, 123} ends in
    // 14:30:00.123.
    DateTimeParts local;
    const char* expected;
};

class Iso8601Test : public ::testing::TestWithParam<IsoCase> {};

TEST_P(Iso8601Test, WritesLocalTimeWithTheOffsetOfThatDate) {
    ScopedTimeZone tz(GetParam().zone);
    EXPECT_EQ(toIso8601(encodeDateTime(GetParam().local)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Iso8601Test,
    ::testing::Values(
        IsoCase{"UTC", {2024, 12, 25, 13, 45, 0, 0}, "2024-12-25T13:45:00.000Z"},
        IsoCase{"UTC", {2024, 3, 5, 14, 30, 0, 123}, "2024-03-05T14:30:00.123Z"},
        IsoCase{"America/Sao_Paulo", {2024, 12, 25, 13, 45, 0, 0}, "2024-12-25T13:45:00.000-03:00"},
        // Summer time was still kept in 2018.
        IsoCase{"America/Sao_Paulo", {2018, 1, 15, 10, 0, 0, 0}, "2018-01-15T10:00:00.000-02:00"},
        IsoCase{"Asia/Kolkata", {2024, 6, 1, 8, 0, 0, 0}, "2024-06-01T08:00:00.000+05:30"},
        IsoCase{"Europe/London", {2024, 7, 1, 12, 0, 0, 0}, "2024-07-01T12:00:00.000+01:00"},
        IsoCase{"Europe/London", {2024, 1, 1, 12, 0, 0, 0}, "2024-01-01T12:00:00.000Z"}),
    [](const auto& info) {
        const auto& p = info.param;
        // Zones repeat in the table and googletest refuses duplicate case names, so the index goes
        // in too.
        return talvery::test::indexedName(info.index, p.zone);
    });

TEST(Iso8601Test, CamelCaseFormWritesDateTimesAlwaysInIso8601) {
    ScopedTimeZone tz("America/Sao_Paulo");
    TTesteTipos t;
    t.tst_ts_evento = TDateTime(encodeDateTime({2024, 12, 25, 13, 45, 0, 0}));
    const json::Value camel = t.AsJsonObject(true, false);
    // Fatal on purpose: the next line dereferences the same lookup.
    ASSERT_NE(camel.find("tstTsEvento"), nullptr);
    EXPECT_EQ(camel.find("tstTsEvento")->raw(), "2024-12-25T13:45:00.000-03:00");
}

TEST(Iso8601Test, TheZeroDateTimeIsWrittenInCamelCase) {
    ScopedTimeZone tz("UTC");
    TTesteTipos t;
    const json::Value camel = t.AsJsonObject(true, false);
    ASSERT_NE(camel.find("tstTsEvento"), nullptr);
    EXPECT_EQ(camel.find("tstTsEvento")->raw(), "1899-12-30T00:00:00.000Z");
    // With false as the first argument the unset date-time is left out altogether, so only the
    // camel-case form shows day zero, 1899-12-30.
    EXPECT_EQ(t.AsJsonObject(false, false).find("TST_TS_EVENTO"), nullptr);
}

}  // namespace
}  // namespace talvery::testing
