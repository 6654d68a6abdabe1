// Date-time values as days since 30/12/1899 (time of day as the fraction; 0 = no date) and the
// process-wide format settings that give their texts and the decimal separator.
#pragma once

#include <chrono>
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvery {

// One date-time value. The three declared types (date and time, date, time) are distinct C++
// types over the same representation, so the declared type of a property is its C++ type.
template <class Tag>
class BasicDateTime {
  public:
    constexpr BasicDateTime() = default;
    constexpr explicit BasicDateTime(double days) : days_(days) {}
    template <class Other>
    requires(!std::same_as<Other, Tag>) constexpr explicit BasicDateTime(BasicDateTime<Other> other)
        : days_(other.days()) {}

    constexpr double days() const { return days_; }
    constexpr bool isZero() const { return days_ == 0; }

    friend constexpr bool operator==(BasicDateTime, BasicDateTime) = default;
    friend constexpr auto operator<=>(BasicDateTime, BasicDateTime) = default;

  private:
    double days_ = 0;
};

struct DateTimeTag {};
struct DateTag {};
struct TimeTag {};
using TDateTime = BasicDateTime<DateTimeTag>;
using TDate = BasicDateTime<DateTag>;  // time part 0
using TTime = BasicDateTime<TimeTag>;  // date part 0

inline constexpr double kMSecsPerDay = 86'400'000.0;
inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;

// The fields of one date-time; the defaults are the zero date, 30/12/1899 00:00:00.
struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// nullopt for a date or time that does not exist (31/02, 24:00, year 0).
std::optional<double> tryEncodeDate(int year, int month, int day);
std::optional<double> tryEncodeTime(int hour, int minute, int second, int millisecond);

// 24:00:00, the end of the day, as a time: one whole day. Every other time of day is below it.
inline constexpr double kEndOfDay = 1.0;
// tryEncodeTime, and 24:00:00 (with zero minutes, seconds and milliseconds) as kEndOfDay.
std::optional<double> tryEncodeClock(int hour, int minute, int second, int millisecond);
// Throws ConversionError for an impossible date or time.
double encodeDateTime(const DateTimeParts& parts);
// Rounded to the millisecond; before 1899 the day counts down and the time still counts up.
DateTimeParts decodeDateTime(double days);

// What texts of dates, times and decimal numbers look like. The service sets the cycle's
// settings at every cycle; they are also the defaults.
struct FormatSettings {
    char dateSeparator = '/';
    char timeSeparator = ':';
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    // Field order of written and read dates: day, month, year.
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longTimeFormat = "hh:nn:ss";
};

FormatSettings cycleFormatSettings();
// The process-wide settings; only the main thread changes them.
FormatSettings& formatSettings();
void applyCycleFormatSettings();

// Formats with the usual picture letters, case-insensitive: d dd, m mm (minutes right after
// an hour), yy yyyy, h hh, n nn, s ss, z zzz; "/" and ":" stand for the settings' separators;
// text in quotes is copied.
std::string formatDateTime(std::string_view format, double days,
                           const FormatSettings& fs = formatSettings());
// "DD/MM/YYYY", "hh:mm:ss" and "DD/MM/YYYY hh:mm:ss" under the cycle's settings.
std::string dateText(double days, const FormatSettings& fs = formatSettings());
std::string timeText(double days, const FormatSettings& fs = formatSettings());
std::string dateTimeText(double days, const FormatSettings& fs = formatSettings());
// timeText of a time of day, which writes kEndOfDay as "24:00:00" in the cycle's hh:nn:ss
// (timeText reads its argument as a date-time, and gives the midnight it also is).
std::string timeOfDayText(double days, const FormatSettings& fs = formatSettings());

// Reading with the settings: a date is day, month and four-digit year in the settings' order
// and separator; a time is hours and minutes, optionally seconds and milliseconds (24:00 is the
// end of the day, kEndOfDay; after a date, the next day's midnight); a date-time is a date
// optionally followed by a time, or a time alone. Blanks around are allowed. No reader whose
// name begins with "try" throws: what does not read, or names a day outside the years 1 to
// 9999, is nullopt.
std::optional<double> tryStrToDate(std::string_view s, const FormatSettings& fs = formatSettings());
std::optional<double> tryStrToTime(std::string_view s, const FormatSettings& fs = formatSettings());
std::optional<double> tryStrToDateTime(std::string_view s,
                                       const FormatSettings& fs = formatSettings());

// A date and time as the cloud writes it, whichever of its writers: the settings' day-first
// form above (a date, optionally hh:mm[:ss]), ISO 8601 (yyyy-mm-dd, optionally "T" or a blank
// and hh:mm[:ss[.fff]], optionally "Z" or an offset +hh[:mm] / -hh[mm]), and "0000-00-00"
// (optionally with a time of zeros), which is no date: 0. An ISO time with an offset is read
// as the local time of the same instant; an instant whose local day falls outside the years 1
// to 9999 (0001-01-01T00:00:00Z west of UTC) does not read. Blanks around are allowed.
std::optional<double> tryStrToCloudDateTime(std::string_view s,
                                            const FormatSettings& fs = formatSettings());
// The same for a date (its date part) and for a time (a time alone, or a date-time's time).
std::optional<double> tryStrToCloudDate(std::string_view s,
                                        const FormatSettings& fs = formatSettings());
std::optional<double> tryStrToCloudTime(std::string_view s,
                                        const FormatSettings& fs = formatSettings());

// The local offset from UTC, in seconds, in force at the local time `days` (TZ rules).
long localUtcOffsetSeconds(double days);
// ISO 8601 local time with milliseconds and the local offset, "Z" for offset zero:
// 2024-12-25T13:45:00.000-03:00.
std::string toIso8601(double days);

// A wall-clock reading in local time, to the millisecond.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// The system clock read in the local time zone: the one "now" of the program.
LocalTime localNow();
// The same as days since 30/12/1899 (TDateTime's count).
double localNowDays();

}  // namespace talvery
