// Date-time values: the day count model, texts under the format settings, reading texts back.
#include "core/datetime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/text.hpp"
#include "support/case_name.hpp"
#include "support/scoped_time_zone.hpp"

namespace talvery {
namespace {

struct EncodeCase {
    DateTimeParts parts;
    double days;
};

class DayCountTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(DayCountTest, EncodesAndDecodesTheDayCount) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(encodeDateTime(c.parts), c.days);
    // Decoding starts from the row's own count, not from the encoded result, so a mistake made the
    // same way in both functions cannot cancel itself out.
    const DateTimeParts back = decodeDateTime(c.days);
    EXPECT_EQ(back.year, c.parts.year);
    EXPECT_EQ(back.month, c.parts.month);
    EXPECT_EQ(back.day, c.parts.day);
    EXPECT_EQ(back.hour, c.parts.hour);
    EXPECT_EQ(back.minute, c.parts.minute);
    EXPECT_EQ(back.second, c.parts.second);
    EXPECT_EQ(back.millisecond, c.parts.millisecond);
}

// The whole part counts days from 30 December 1899 and the fraction is the part of the day gone
// by: 1.5 is noon of the 31st, and 13:45 is 13.75 hours, so 13.75 / 24. In the negative row the
// sign belongs to the day alone: -1.25 is day -1 at 0.25 of a day, 29 December 06:00, where plain
// subtraction would give 28 December 18:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayCountTest,
    ::testing::Values(EncodeCase{{1899, 12, 30, 0, 0, 0, 0}, 0.0},
                      EncodeCase{{1899, 12, 31, 12, 0, 0, 0}, 1.5},
                      EncodeCase{{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
                      EncodeCase{{2024, 12, 25, 13, 45, 0, 0}, 45651.0 + 13.75 / 24.0},
                      EncodeCase{{2000, 2, 29, 6, 0, 0, 0}, 36585.25},
                      // Before 1899 the day counts down while the time of day counts up.
                      EncodeCase{{1899, 12, 29, 6, 0, 0, 0}, -1.25}),
    [](const auto& info) {
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, std::to_string(p.parts.year) + "_" +
                                                          std::to_string(p.parts.month) + "_" +
                                                          std::to_string(p.parts.day));
    });

TEST(DayCountTest, RefusesDatesThatDoNotExist) {
    EXPECT_FALSE(tryEncodeDate(2023, 2, 29));
    EXPECT_FALSE(tryEncodeDate(2024, 13, 1));
    EXPECT_FALSE(tryEncodeDate(0, 1, 1));
    EXPECT_FALSE(tryEncodeTime(24, 0, 0, 0));
    EXPECT_TRUE(tryEncodeDate(2024, 2, 29));
}

TEST(DayCountTest, RoundsToTheMillisecond) {
    // 0.4 ms short of midnight on 25 December 2024 rounds up to millisecond 86,400,000, which has
    // to carry into the day: the result is the 26th at hour 0, not the 25th at hour 24. A double
    // of this size still resolves less than a microsecond, so the 0.4 ms survives the sum.
    const double almostMidnight = 45651.0 + (86'400'000.0 - 0.4) / 86'400'000.0;
    const DateTimeParts p = decodeDateTime(almostMidnight);
    EXPECT_EQ(p.day, 26);
    EXPECT_EQ(p.hour, 0);
}

struct FormatCase {
    const char* format;
    const char* expected;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FormatsWithPictureLetters) {
    // The parts tell the letters apart: day, month, minute and second are single digits, so padded
    // and unpadded forms differ, month 3 and minute 7 show which one mm took, and 45 ms must pad
    // to 045.
    const double v = encodeDateTime({2024, 3, 5, 14, 7, 9, 45});
    EXPECT_EQ(formatDateTime(GetParam().format, v, cycleFormatSettings()), GetParam().expected);
}

// mm is the month beside dd or yyyy but the minute after hh; the second row rules out letter case
// as the difference. nn is the minute outright. Quoted text is copied as it stands; unquoted, the
// d of 'dia' would be a day letter.
INSTANTIATE_TEST_SUITE_P(Cases, FormatTest,
                         ::testing::Values(FormatCase{"DD/MM/YYYY hh:mm:ss", "05/03/2024 14:07:09"},
                                           FormatCase{"dd/mm/yyyy", "05/03/2024"},
                                           FormatCase{"hh:nn:ss", "14:07:09"},
                                           FormatCase{"yyyy-mm-dd", "2024-03-05"},
                                           FormatCase{"d/m/yy h:n:s.zzz", "5/3/24 14:7:9.045"},
                                           FormatCase{"'dia' dd", "dia 05"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, p.format);
                         });

TEST(FormatTest, SeparatorsComeFromTheSettings) {
    FormatSettings fs = cycleFormatSettings();
    fs.dateSeparator = '-';
    fs.timeSeparator = '.';
    EXPECT_EQ(dateTimeText(encodeDateTime({2024, 3, 5, 14, 7, 9, 0}), fs), "05-03-2024 14.07.09");
}

// Formatting has no notion of an empty date: a count of 0 prints as a real day. Leaving a zero
// date out is up to the caller, as the entity's JSON form does.
TEST(FormatTest, TheZeroDateIsTheThirtiethOfDecember1899) {
    EXPECT_EQ(dateTimeText(0, cycleFormatSettings()), "30/12/1899 00:00:00");
}

struct ReadCase {
    const char* text;
    std::optional<double> expected;
};

class ReadDateTimeTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDateTimeTest, ReadsDayFirstDateTimes) {
    const auto got = tryStrToDateTime(GetParam().text, cycleFormatSettings());
    // The ASSERT ends the test when only one side holds a value, so the dereference of expected
    // below is never done on an empty optional.
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value()) << GetParam().text;
    if (got) {
        // 1e-9 of a day is about 0.09 ms: wide enough for rounding in the sums, narrow enough to
        // catch a reading one millisecond off.
        EXPECT_NEAR(*got, *GetParam().expected, 1e-9) << GetParam().text;
    }
}

const double kChristmas = 45651.0;

// Day comes before month: 5/1/2024 is 5 January, count 45296, not 1 May. Blanks around the text
// are dropped and seconds may be missing, but the year needs its four digits and the ISO order is
// refused here, unlike in the cloud reader. Hour 24 passes only with zero minutes and seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadDateTimeTest,
    ::testing::Values(ReadCase{"25/12/2024 13:45:00", kChristmas + 13.75 / 24.0},
                      ReadCase{"25/12/2024", kChristmas},
                      ReadCase{" 25/12/2024 13:45 ", kChristmas + 13.75 / 24.0},
                      ReadCase{"5/1/2024 00:00:00.500", 45296.0 + 0.5 / 86400.0},
                      ReadCase{"13:45:00", 13.75 / 24.0},  // a time alone
                      ReadCase{"30/12/1899 00:00:00", 0.0}, ReadCase{"", std::nullopt},
                      ReadCase{"null", std::nullopt}, ReadCase{"2024-12-25", std::nullopt},
                      ReadCase{"31/02/2024", std::nullopt}, ReadCase{"25/12/24", std::nullopt},
                      ReadCase{"25/12/2024 25:00:00", std::nullopt},
                      // The end of the day: a time of one whole day, after a date the next
                      // day's midnight.
                      ReadCase{"24:00:00", kEndOfDay}, ReadCase{"24:00", kEndOfDay},
                      ReadCase{"25/12/2024 24:00:00", kChristmas + 1.0},
                      ReadCase{"24:00:01", std::nullopt}, ReadCase{"24:01", std::nullopt},
                      ReadCase{"25/12/2024 x", std::nullopt}),
    [](const auto& info) {
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, p.text);
    });

TEST(ReadDateTimeTest, DatesAndTimesReadOnlyTheirOwnForm) {
    const FormatSettings fs = cycleFormatSettings();
    EXPECT_DOUBLE_EQ(tryStrToDate("25/12/2024", fs).value(), kChristmas);
    EXPECT_FALSE(tryStrToDate("25/12/2024 10:00:00", fs));
    EXPECT_DOUBLE_EQ(tryStrToTime("06:00:00", fs).value(), 0.25);
    EXPECT_FALSE(tryStrToTime("25/12/2024", fs));
}

struct DecimalCase {
    const char* text;
    char separator;
    std::optional<double> expected;
};

class DecimalTextTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTextTest, ReadsDecimalsWithTheGivenSeparator) {
    EXPECT_EQ(text::tryParseDecimal(GetParam().text, GetParam().separator), GetParam().expected)
        << GetParam().text;
}

// Only the given separator marks decimals: 12.5 is refused under a comma and read under a point. A
// separator without digits is no number, and 1e999, beyond the largest double, gives nullopt
// instead of infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalTextTest,
    ::testing::Values(DecimalCase{"1234,56", ',', 1234.56}, DecimalCase{"12,5", ',', 12.5},
                      DecimalCase{"-0,25", ',', -0.25}, DecimalCase{" 7 ", ',', 7.0},
                      DecimalCase{"1,5E3", ',', 1500.0}, DecimalCase{"12.5", ',', std::nullopt},
                      DecimalCase{"abc", ',', std::nullopt}, DecimalCase{"", ',', std::nullopt},
                      DecimalCase{",", ',', std::nullopt}, DecimalCase{"1e999", ',', std::nullopt},
                      DecimalCase{"12.5", '.', 12.5}),
    [](const auto& info) {
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, p.text);
    });


// Every shape the cloud's writers send, read under Sao Paulo's zone (-03:00 in 2024).
class ReadCloudDateTimeTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCloudDateTimeTest, ReadsEveryShapeTheCloudWrites) {
    talvery::testing::ScopedTimeZone tz("America/Sao_Paulo");
    const auto got = tryStrToCloudDateTime(GetParam().text, cycleFormatSettings());
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value()) << GetParam().text;
    if (got) {
        EXPECT_NEAR(*got, *GetParam().expected, 1e-9) << GetParam().text;
    }
}

// A text without an offset keeps its clock time, and one with Z or an offset is shifted to local
// time, so 16:45Z becomes 13:45. Fractions drop to the millisecond: .1234567 counts as 0.123 s,
// and the lost 0.46 ms is more than the test tolerates. The all-zero date reads as 0.0 only with
// no time or midnight; with 10:00:00 it is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCloudDateTimeTest,
    ::testing::Values(ReadCase{"25/12/2024 13:45:00", kChristmas + 13.75 / 24.0},
                      ReadCase{"25/12/2024 13:45", kChristmas + 13.75 / 24.0},
                      ReadCase{"25/12/2024", kChristmas}, ReadCase{"2024-12-25", kChristmas},
                      ReadCase{"2024-12-25T13:45:00", kChristmas + 13.75 / 24.0},
                      ReadCase{"2024-12-25 13:45:00", kChristmas + 13.75 / 24.0},
                      ReadCase{"2024-12-25T13:45", kChristmas + 13.75 / 24.0},
                      ReadCase{"2024-12-25T13:45:00.000-03:00", kChristmas + 13.75 / 24.0},
                      ReadCase{"2024-12-25T16:45:00Z", kChristmas + 13.75 / 24.0},
                      ReadCase{"2024-12-25T13:45:00.1234567-03:00",
                               kChristmas + 13.75 / 24.0 + 0.123 / 86400.0},
                      ReadCase{" 2024-12-25 ", kChristmas},
                      // The zero date some writers send for none.
                      ReadCase{"0000-00-00", 0.0}, ReadCase{"0000-00-00 00:00:00", 0.0},
                      ReadCase{"0000-00-00 10:00:00", std::nullopt},
                      ReadCase{"2024-02-30", std::nullopt}, ReadCase{"", std::nullopt},
                      ReadCase{"amanhã", std::nullopt},
                      ReadCase{"2024-12-25T24:00:00", kChristmas + 1.0},
                      ReadCase{"2024-12-25T24:00:00-03:00", kChristmas + 1.0},
                      // Many writers' minimum date: here, three hours west of UTC, a day
                      // before the year 1, which no date holds.
                      ReadCase{"0001-01-01T00:00:00Z", std::nullopt}),
    [](const auto& info) {
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, p.text);
    });

// The cloud readers accept a full date-time and keep their half of it: 13:45 falls away from the
// date, and 06:00 is 0.25 of a day with or without a date before it.
TEST(ReadCloudDateTimeTest, ADateTakesTheDayAndATimeTheTimeOfDay) {
    const FormatSettings fs = cycleFormatSettings();
    EXPECT_DOUBLE_EQ(tryStrToCloudDate("2024-12-25T13:45:00", fs).value(), kChristmas);
    EXPECT_DOUBLE_EQ(tryStrToCloudDate("25/12/2024 13:45:00", fs).value(), kChristmas);
    EXPECT_DOUBLE_EQ(tryStrToCloudDate("0000-00-00", fs).value(), 0.0);
    EXPECT_DOUBLE_EQ(tryStrToCloudTime("06:00", fs).value(), 0.25);
    EXPECT_DOUBLE_EQ(tryStrToCloudTime("2024-12-25T06:00:00", fs).value(), 0.25);
    EXPECT_FALSE(tryStrToCloudTime("x", fs));
}

// A "try" reader answers "no date" for an instant whose local day falls outside the calendar,
// in any zone, and never throws.
TEST(ReadCloudDateTimeTest, TheTryReadersNeverThrowAtTheEndsOfTheCalendar) {
    const FormatSettings fs = cycleFormatSettings();
    for (const char* zona : {"America/Sao_Paulo", "Asia/Tokyo", "UTC", "Pacific/Kiritimati"}) {
        talvery::testing::ScopedTimeZone tz(zona);
        // Offsets push some of these instants over the calendar's edges: the start of year 1 at
        // +14:00 is 10:00 of the day before in UTC, and the last second of 9999 at -12:00 is
        // 11:59:59 on the first day of year 10000.
        for (const char* texto :
             {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00+14:00", "9999-12-31T23:59:59Z",
              "9999-12-31T23:59:59-12:00", "0001-01-01T00:00:00-12:00"}) {
            SCOPED_TRACE(std::string(zona) + " " + texto);
            EXPECT_NO_THROW(tryStrToCloudDateTime(texto, fs));
            EXPECT_NO_THROW(tryStrToCloudDate(texto, fs));
            EXPECT_NO_THROW(tryStrToCloudTime(texto, fs));
        }
    }
    {
        talvery::testing::ScopedTimeZone tz("America/Sao_Paulo");
        EXPECT_FALSE(tryStrToCloudDate("0001-01-01T00:00:00Z", fs));
    }
    // Nine hours ahead of UTC, the last second of 9999 is 08:59:59 on 1 January 10000, past the
    // last day a date can hold.
    talvery::testing::ScopedTimeZone tz("Asia/Tokyo");
    EXPECT_FALSE(tryStrToCloudDateTime("9999-12-31T23:59:59Z", fs));
}

TEST(ReadCloudDateTimeTest, TheEndOfTheDayIsWrittenAsItself) {
    const FormatSettings fs = cycleFormatSettings();
    EXPECT_DOUBLE_EQ(tryStrToCloudTime("24:00:00", fs).value(), kEndOfDay);
    // One whole day has a fraction of zero, so a formatter looking at the fraction alone would
    // print 00:00:00; the end of the day needs its own case to survive reading and writing.
    EXPECT_EQ(timeOfDayText(kEndOfDay, fs), "24:00:00");
    EXPECT_EQ(timeOfDayText(0.5, fs), "12:00:00");
    EXPECT_EQ(timeOfDayText(0.0, fs), "00:00:00");
}

}  // namespace
}  // namespace talvery
