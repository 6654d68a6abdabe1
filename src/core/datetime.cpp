// Date-time arithmetic on days since 30/12/1899, texts under the format settings, ISO 8601.
#include "core/datetime.hpp"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "core/error.hpp"
#include "core/text.hpp"

namespace talvery {

namespace {

// Converts between calendar fields, texts and a day count whose whole part is the date and whose
// fraction is the time of day. Parsing runs a Scanner over the text under the given FormatSettings
// and ends in the tryEncode functions, which check the ranges; the cloud variants fall back to ISO
// 8601 when that fails. Output goes the other way: decodeDateTime splits the count into fields,
// and formatDateTime or toIso8601 writes them. Before 30/12/1899 the count is negative and its
// fraction still runs forward in the day, so code that joins or splits date and time must go
// through combine, decodeDateTime or a truncation towards zero.
constexpr std::int64_t kMSecsPerDayInt = 86'400'000;
constexpr int kMSecsPerSecond = 1000;
constexpr int kSecsPerMinute = 60;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr int kSecsPerHour = 3600;
constexpr int kMonthsPerYear = 12;
// 30/12/1899 counted from 01/01/1970 in days.
constexpr std::int64_t kUnixEpochSerial = 25'569;
// The C library's tm_year counts from 1900, so this is added when reading a tm and subtracted when
// filling one.
constexpr int kTmYearBase = 1900;
constexpr int kYearDigits = 4;
constexpr int kMaxDayOrMonthDigits = 2;
constexpr int kMaxTimeFieldDigits = 2;
constexpr int kMaxMillisecondDigits = 3;

// Century years are leap only when 400 divides them: 1900 is not, 2000 is.
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Indexes the table with m - 1, so the month must already be known to lie in 1..12.
int daysInMonth(int y, int m) {
    static constexpr int kDays[kMonthsPerYear] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && isLeap(y)) ? 29 : kDays[m - 1];
}

// Days from 01/01/1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so that the leap day is the last
    // day of a year that starts in March.
    y -= m <= 2;
    // Floors the division for negative years too, which keeps the year within its 400-year era in
    // 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the year counted from 1 March. For 01/01/1970 the month becomes 10, giving (153 * 10
    // + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 01/03/0000 and 01/01/1970.
    // For the latter, era 4 gives 584388 and doe is 135080, whose sum less 719468 is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil: shifts the count to start at 01/03/0000, takes off whole eras,
// then finds year, month and day within the era.
void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 01/01/1970, doe 135080 becomes 135080 -
    // 92 + 3 - 0 = 134991, which gives year 369 of the era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0, so 10 and 11 are January and February, which the lines below
    // move into the next calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// A negative date counts its time of day upwards all the same.
double combine(double date, double time) { return date >= 0 ? date + time : date - time; }

// Decimal digits of a non-negative value, zero-padded to `width`.
void appendNumber(std::string& out, int value, int width) {
    // Ten digits hold the largest 32-bit unsigned value.
    constexpr int kMaxDigits = 10;
    char buf[kMaxDigits];
    int n = 0;
    unsigned v = value < 0 ? 0u : static_cast<unsigned>(value);
    // Runs at least once, so zero yields the digit 0. The digits come out lowest first and are
    // written back in reverse.
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < kMaxDigits);
    // Width is a minimum: 5 at width 2 becomes 05, while a longer number is written whole.
    for (int i = n; i < width; ++i) out.push_back('0');
    while (n > 0) out.push_back(buf[--n]);
}

// A cursor over a text it does not own, so the viewed characters must outlive it. A failed
// takeChar leaves the position alone, but a failed takeNumber may already have moved it; a caller
// that wants to try another reading starts again with a new Scanner.
struct Scanner {
    std::string_view s;
    std::size_t pos = 0;

    void skipBlanks() {
        while (pos < s.size() && s[pos] == ' ') ++pos;
    }
    bool atEnd() const { return pos >= s.size(); }
    bool takeChar(char c) {
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // 1..maxDigits decimal digits.
    bool takeNumber(int maxDigits, int& value, int* digitsRead = nullptr) {
        int digits = 0;
        value = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // A run longer than maxDigits is refused, not split: with a maximum of 2, "123" fails
            // at the 3 and digitsRead is left unwritten.
            if (++digits > maxDigits) return false;
            value = value * 10 + (s[pos] - '0');
            ++pos;
        }
        if (digitsRead) *digitsRead = digits;
        return digits > 0;
    }
};

// Order of day, month and year in the short date format, as the letters first appear.
std::string dateOrder(const FormatSettings& fs) {
    std::string order;
    // Repeated letters count once, so "dd/mm/yyyy" gives "dmy" and "yyyy-mm-dd" gives "ymd".
    for (char c : fs.shortDateFormat) {
        const char l = text::lowerAscii(c);
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos)
            order.push_back(l);
    }
    // A format that lacks one of the three letters falls back to day, month, year, so scanDate
    // reads each field exactly once.
    return order.size() == 3 ? order : std::string("dmy");
}

// Reads the fields in the order of the short date format with the configured separator between
// them, and writes out only on success. What follows the date is left for the caller to check.
bool scanDate(Scanner& sc, const FormatSettings& fs, double& out) {
    const std::string order = dateOrder(fs);
    int day = 0, month = 0, year = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && !sc.takeChar(fs.dateSeparator)) return false;
        int digits = 0;
        switch (order[i]) {
            case 'd':
                if (!sc.takeNumber(kMaxDayOrMonthDigits, day)) return false;
                break;
            case 'm':
                if (!sc.takeNumber(kMaxDayOrMonthDigits, month)) return false;
                break;
            default:
                // The year needs exactly four digits, while day and month may have one or two:
                // with slashes and day first, 5/3/2024 is read and 05/03/24 is refused.
                if (!sc.takeNumber(kYearDigits, year, &digits) || digits != kYearDigits)
                    return false;
                break;
        }
    }
    // The digits alone do not make a date: 31/02/2024 gets this far and is refused here.
    auto d = tryEncodeDate(year, month, day);
    if (!d) return false;
    out = *d;
    return true;
}

// Reads hours and minutes, then optional seconds, and a fraction only after seconds. As in
// scanDate, out is written only on success.
bool scanTime(Scanner& sc, const FormatSettings& fs, double& out) {
    int hour = 0, minute = 0, second = 0, ms = 0;
    if (!sc.takeNumber(kMaxTimeFieldDigits, hour)) return false;
    if (!sc.takeChar(fs.timeSeparator)) return false;
    if (!sc.takeNumber(kMaxTimeFieldDigits, minute)) return false;
    if (sc.takeChar(fs.timeSeparator)) {
        if (!sc.takeNumber(kMaxTimeFieldDigits, second)) return false;
        // A point is accepted whatever the decimal separator is set to.
        if (sc.takeChar('.') || sc.takeChar(fs.decimalSeparator)) {
            int digits = 0;
            if (!sc.takeNumber(kMaxMillisecondDigits, ms, &digits)) return false;
            // Scales a short fraction to milliseconds: ".5" reads as 5 with one digit, then
            // becomes 50 and 500.
            for (; digits < kMaxMillisecondDigits; ++digits) ms *= 10;
        }
    }
    // The clock variant lets a typed 24:00 through as the end of the day.
    auto t = tryEncodeClock(hour, minute, second, ms);
    if (!t) return false;
    out = *t;
    return true;
}

}  // namespace

std::optional<double> tryEncodeDate(int year, int month, int day) {
    // The month is tested before daysInMonth is called, because that call indexes a table with it.
    if (year < kMinYear || year > kMaxYear || month < 1 || month > kMonthsPerYear || day < 1 ||
        day > daysInMonth(year, month))
        return std::nullopt;
    // Moves the epoch from 1970 to 30/12/1899: 01/01/1970 is 0 + 25569, and 30/12/1899 is 0.
    return static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        kUnixEpochSerial);
}

std::optional<double> tryEncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour >= kHoursPerDay || minute < 0 || minute >= kMinutesPerHour || second < 0 ||
        second >= kSecsPerMinute || millisecond < 0 || millisecond >= kMSecsPerSecond)
        return std::nullopt;
    // Adds up in whole milliseconds and divides once, so rounding enters in a single step: 14:30
    // is (14 * 60 + 30) * 60 * 1000 = 52200000.
    const std::int64_t ms =
        ((static_cast<std::int64_t>(hour) * kMinutesPerHour + minute) * kSecsPerMinute + second) *
            kMSecsPerSecond +
        millisecond;
    return static_cast<double>(ms) / kMSecsPerDay;
}

std::optional<double> tryEncodeClock(int hour, int minute, int second, int millisecond) {
    // Hour 24 is valid with all other fields at zero. 24:00:01 falls through to tryEncodeTime,
    // which refuses it.
    if (hour == kHoursPerDay && minute == 0 && second == 0 && millisecond == 0) return kEndOfDay;
    return tryEncodeTime(hour, minute, second, millisecond);
}

// Throws ConversionError on fields out of range, hour 24 included, since it encodes the time with
// tryEncodeTime.
double encodeDateTime(const DateTimeParts& p) {
    auto d = tryEncodeDate(p.year, p.month, p.day);
    auto t = tryEncodeTime(p.hour, p.minute, p.second, p.millisecond);
    if (!d || !t) throw ConversionError("Data ou hora inválida");
    return combine(*d, *t);
}

DateTimeParts decodeDateTime(double days) {
    // Rounds to the millisecond before splitting, so a value just short of midnight carries into
    // the next day instead of giving a field of 1000 milliseconds or 60 seconds.
    const auto totalMs = static_cast<std::int64_t>(std::llround(days * kMSecsPerDay));
    // Division truncates towards zero, matching combine: -1.25 gives day -1, which is 29/12/1899.
    const std::int64_t dayPart = totalMs / kMSecsPerDayInt;
    // The time comes from the magnitude, so the 0.25 in -1.25 is 06:00 of that day, not 18:00.
    std::int64_t timeMs = std::llabs(totalMs) % kMSecsPerDayInt;
    DateTimeParts p;
    civilFromDays(dayPart - kUnixEpochSerial, p.year, p.month, p.day);
    p.millisecond = static_cast<int>(timeMs % kMSecsPerSecond);
    timeMs /= kMSecsPerSecond;
    p.second = static_cast<int>(timeMs % kSecsPerMinute);
    timeMs /= kSecsPerMinute;
    p.minute = static_cast<int>(timeMs % kMinutesPerHour);
    p.hour = static_cast<int>(timeMs / kMinutesPerHour);
    return p;
}

FormatSettings cycleFormatSettings() { return FormatSettings{}; }

// One settings object for the whole process, created on first use. Callers get a reference, so a
// change made through it is seen by later readers.
FormatSettings& formatSettings() {
    static FormatSettings settings = cycleFormatSettings();
    return settings;
}

// Assigns into the shared object, so references already taken stay valid and see the reset values.
void applyCycleFormatSettings() { formatSettings() = cycleFormatSettings(); }

// Walks the format in runs of one repeated letter, ignoring case, and writes the matching field
// for each run. Quoted parts and unknown characters are copied as they are.
std::string formatDateTime(std::string_view format, double days, const FormatSettings& fs) {
    const DateTimeParts p = decodeDateTime(days);
    std::string out;
    // Decides what m means. It is set by h and cleared by the other field letters, but separators,
    // blanks and quoted text leave it alone, so in "dd/mm/yyyy hh:mm" the first mm is the month
    // and the second the minutes.
    bool afterHour = false;
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        const char l = text::lowerAscii(c);
        if (c == '"' || c == '\'') {
            const std::size_t close = format.find(c, i + 1);
            // A quote that is never closed runs to the end of the format.
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, end - i - 1));
            i = end == format.size() ? end : end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < format.size() && text::lowerAscii(format[i + run]) == l) ++run;
        // Two is the widest padding for day, month and clock fields: "ddd" prints the same as
        // "dd", not a day name.
        const int width = run >= 2 ? 2 : 1;
        switch (l) {
            case 'y':
                // One or two letters give the last two digits (2024 as 24); three or more give
                // four digits.
                if (run <= 2)
                    appendNumber(out, p.year % 100, 2);
                else
                    appendNumber(out, p.year, kYearDigits);
                afterHour = false;
                break;
            case 'm':
                appendNumber(out, afterHour ? p.minute : p.month, width);
                afterHour = false;
                break;
            case 'd':
                appendNumber(out, p.day, width);
                afterHour = false;
                break;
            case 'h':
                appendNumber(out, p.hour, width);
                afterHour = true;
                break;
            case 'n':
                appendNumber(out, p.minute, width);
                afterHour = false;
                break;
            case 's':
                appendNumber(out, p.second, width);
                afterHour = false;
                break;
            case 'z':
                // Fewer than three letters print the milliseconds without padding: 7 is "7" under
                // z and "007" under zzz.
                appendNumber(out, p.millisecond, run >= 3 ? 3 : 1);
                afterHour = false;
                break;
            case '/':
                // The slash and the colon in a format stand for the configured separators. A
                // literal one has to be quoted.
                out.append(run, fs.dateSeparator);
                break;
            case ':':
                out.append(run, fs.timeSeparator);
                break;
            default:
                out.append(format.substr(i, run));
                break;
        }
        i += run;
    }
    return out;
}

std::string dateText(double days, const FormatSettings& fs) {
    return formatDateTime(fs.shortDateFormat, days, fs);
}

std::string timeText(double days, const FormatSettings& fs) {
    return formatDateTime(fs.longTimeFormat, days, fs);
}

std::string dateTimeText(double days, const FormatSettings& fs) {
    return dateText(days, fs) + ' ' + timeText(days, fs);
}

std::string timeOfDayText(double days, const FormatSettings& fs) {
    // An exact comparison is enough, because tryEncodeClock returns this very constant for 24:00.
    // That time is written out by hand here, as decoded fields have no hour 24.
    if (days != kEndOfDay) return timeText(days, fs);
    std::string out;
    appendNumber(out, kHoursPerDay, 2);
    for (int i = 0; i < 2; ++i) {
        out += fs.timeSeparator;
        appendNumber(out, 0, 2);
    }
    return out;
}

std::optional<double> tryStrToDate(std::string_view s, const FormatSettings& fs) {
    Scanner sc{s};
    double d = 0;
    sc.skipBlanks();
    if (!scanDate(sc, fs, d)) return std::nullopt;
    sc.skipBlanks();
    // The whole text must be used up, apart from blanks around it, so a date followed by a time is
    // refused here.
    if (!sc.atEnd()) return std::nullopt;
    return d;
}

std::optional<double> tryStrToTime(std::string_view s, const FormatSettings& fs) {
    Scanner sc{s};
    double t = 0;
    sc.skipBlanks();
    if (!scanTime(sc, fs, t)) return std::nullopt;
    sc.skipBlanks();
    if (!sc.atEnd()) return std::nullopt;
    return t;
}

std::optional<double> tryStrToDateTime(std::string_view s, const FormatSettings& fs) {
    Scanner sc{s};
    double d = 0;
    sc.skipBlanks();
    // The failed attempt may have moved the cursor, so the time is read afresh from the whole
    // text.
    if (!scanDate(sc, fs, d)) return tryStrToTime(s, fs);
    sc.skipBlanks();
    // A date without a time stands for midnight of that day.
    if (sc.atEnd()) return d;
    double t = 0;
    if (!scanTime(sc, fs, t)) return std::nullopt;
    sc.skipBlanks();
    if (!sc.atEnd()) return std::nullopt;
    // A plain sum would be wrong for dates before 30/12/1899, where the time is subtracted.
    return combine(d, t);
}

namespace {

constexpr std::int64_t kSecsPerDay = 86'400;

// Reads `n` digits at `i`; false when they are not all there.
bool readDigits(std::string_view s, std::size_t& i, std::size_t n, int& out) {
    // Exactly n digits are needed, and the position moves only once all have been read.
    if (i + n > s.size()) return false;
    out = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const char c = s[i + k];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    i += n;
    return true;
}

// The instant an ISO 8601 text names, in local time: "2024-03-05", "2024-03-05T14:30",
// "...T14:30:00", "...T14:30:00.123", each optionally followed by "Z" or an offset "+hh:mm",
// "-hhmm" or "+hh"; "0000-00-00" is no date (0). Without a zone designator the text is taken
// as local time already.
std::optional<double> tryIso8601ToLocal(std::string_view s) {
    DateTimeParts p;
    std::size_t i = 0;
    // The length is tested before the separator is read, and the position steps past it in the
    // same expression.
    if (!readDigits(s, i, 4, p.year) || i >= s.size() || s[i++] != '-') return std::nullopt;
    if (!readDigits(s, i, 2, p.month) || i >= s.size() || s[i++] != '-') return std::nullopt;
    if (!readDigits(s, i, 2, p.day)) return std::nullopt;
    // The zero date some writers send for no date, with or without a time of zeros.
    const bool zero = p.year == 0 && p.month == 0 && p.day == 0;
    // Empty means no zone was given and the text is already local, which differs from an offset of
    // 0, meaning UTC.
    std::optional<int> offsetSeconds;
    // A zone is looked for only after a time, so "2024-03-05Z" is left with an unread character
    // and refused below.
    if (i < s.size() && (s[i] == 'T' || s[i] == 't' || s[i] == ' ')) {
        ++i;
        if (!readDigits(s, i, 2, p.hour) || i >= s.size() || s[i++] != ':') return std::nullopt;
        if (!readDigits(s, i, 2, p.minute)) return std::nullopt;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!readDigits(s, i, 2, p.second)) return std::nullopt;
            if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
                ++i;
                // Milliseconds from the first three fraction digits; further digits are dropped.
                int scale = 100;
                // Each digit has its own weight, so ".5" gives 500 and ".1234" gives 100 + 20 + 3
                // = 123.
                std::size_t digits = 0;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                    if (digits++ < 3) {
                        p.millisecond += (s[i] - '0') * scale;
                        scale /= 10;
                    }
                    ++i;
                }
                if (digits == 0) return std::nullopt;
            }
        }
        if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
            ++i;
            offsetSeconds = 0;
        } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            const int sign = s[i++] == '-' ? -1 : 1;
            int hh = 0;
            int mm = 0;
            if (!readDigits(s, i, 2, hh)) return std::nullopt;
            if (i < s.size() && s[i] == ':') ++i;
            if (i < s.size() && !readDigits(s, i, 2, mm)) return std::nullopt;
            // Seconds east of UTC, subtracted below to reach UTC: "-03:00" is -10800, so 14:30
            // there becomes 17:30 UTC.
            offsetSeconds = sign * (hh * kMinutesPerHour + mm) * kSecsPerMinute;
        }
    }
    if (i != s.size()) return std::nullopt;
    // Must come before tryEncodeDate, which refuses month 0. A zone after the zero date is
    // ignored, so no shift turns it into a real day.
    if (zero) {
        if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.millisecond != 0) {
            return std::nullopt;
        }
        return 0.0;
    }
    // The fields are checked as written, before any zone shift, so a bad date cannot be normalised
    // into another one.
    const auto date = tryEncodeDate(p.year, p.month, p.day);
    const auto clock = tryEncodeClock(p.hour, p.minute, p.second, p.millisecond);
    if (!date || !clock) return std::nullopt;
    if (!offsetSeconds) return combine(*date, *clock);

    // Back to UTC, then to the local zone's wall time at that instant. Whole seconds all the
    // way: a day count turned back into seconds can land just below the second it names.
    const std::time_t t = static_cast<std::time_t>(
        daysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) *
            kSecsPerDay +
        (p.hour * kMinutesPerHour + p.minute) * kSecsPerMinute + p.second - *offsetSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return std::nullopt;
    DateTimeParts local;
    local.year = tm.tm_year + kTmYearBase;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    // The conversion ran on whole seconds, and zone shifts do not touch the fraction, so the
    // parsed milliseconds are put back unchanged.
    local.millisecond = p.millisecond;
    // The local day of an instant near the ends of the calendar may fall outside it.
    const auto localDate = tryEncodeDate(local.year, local.month, local.day);
    const auto localTime = tryEncodeTime(local.hour, local.minute, local.second, local.millisecond);
    if (!localDate || !localTime) return std::nullopt;
    return combine(*localDate, *localTime);
}

}  // namespace

std::optional<double> tryStrToCloudDateTime(std::string_view s, const FormatSettings& fs) {
    // The configured format goes first, and ISO 8601 is tried only when it does not match.
    if (auto d = tryStrToDateTime(s, fs)) return d;
    return tryIso8601ToLocal(text::trim(s));
}

std::optional<double> tryStrToCloudDate(std::string_view s, const FormatSettings& fs) {
    const auto d = tryStrToCloudDateTime(s, fs);
    if (!d) return std::nullopt;
    // Truncation, not floor, keeps the day for negative values: -1.25 is day -1 with a time, and
    // floor would give -2.
    return std::trunc(*d);
}

std::optional<double> tryStrToCloudTime(std::string_view s, const FormatSettings& fs) {
    // A bare time is tried first; otherwise the time part of a full date and time is taken, which
    // is 0 when the text holds just a date.
    if (auto t = tryStrToTime(s, fs)) return t;
    const auto d = tryStrToCloudDateTime(s, fs);
    if (!d) return std::nullopt;
    // The absolute value turns the -0.25 left from -1.25 into 06:00.
    return std::fabs(*d - std::trunc(*d));
}

// Takes the value as local wall time and returns the seconds east of UTC in force at that moment,
// so dates on either side of a clock change can give different results.
long localUtcOffsetSeconds(double days) {
    const DateTimeParts p = decodeDateTime(days);
    std::tm tm{};
    tm.tm_year = p.year - kTmYearBase;
    // The C library counts months from 0.
    tm.tm_mon = p.month - 1;
    tm.tm_mday = p.day;
    tm.tm_hour = p.hour;
    tm.tm_min = p.minute;
    tm.tm_sec = p.second;
    tm.tm_isdst = -1;  // let the zone rules decide
    std::mktime(&tm);  // fills tm_gmtoff; -1 is also a valid instant, so not tested
    return tm.tm_gmtoff;
}

std::string toIso8601(double days) {
    const DateTimeParts p = decodeDateTime(days);
    std::string out;
    appendNumber(out, p.year, kYearDigits);
    out += '-';
    appendNumber(out, p.month, 2);
    out += '-';
    appendNumber(out, p.day, 2);
    out += 'T';
    appendNumber(out, p.hour, 2);
    out += ':';
    appendNumber(out, p.minute, 2);
    out += ':';
    appendNumber(out, p.second, 2);
    out += '.';
    appendNumber(out, p.millisecond, 3);
    // The offset belongs to the date being written, not to today.
    const long offset = localUtcOffsetSeconds(days);
    if (offset == 0) {
        out += 'Z';
        return out;
    }
    // Offsets of whole seconds (old local mean times) are cut to the minute.
    const long magnitude = offset < 0 ? -offset : offset;
    out += offset < 0 ? '-' : '+';
    appendNumber(out, static_cast<int>(magnitude / kSecsPerHour), 2);
    out += ':';
    appendNumber(out, static_cast<int>(magnitude % kSecsPerHour / kSecsPerMinute), 2);
    return out;
}

LocalTime localNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Floors to the second because time_t carries no fraction; the rest is added back as
    // milliseconds at the end.
    const auto whole = floor<seconds>(now);
    const std::time_t t = system_clock::to_time_t(whole);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Rebuilds the wall time from the calendar fields, so the result is a local time point with
    // the zone offset already applied.
    const local_days day{year{tm.tm_year + 1900} / month{unsigned(tm.tm_mon + 1)} /
                         std::chrono::day{unsigned(tm.tm_mday)}};
    return LocalTime{day} + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} +
           duration_cast<milliseconds>(now - whole);
}

double localNowDays() {
    using namespace std::chrono;
    const LocalTime agora = localNow();
    // Floors to midnight, so that what remains below is the time of day.
    const auto dia = floor<days>(agora);
    const year_month_day ymd{dia};
    const hh_mm_ss hora{agora - dia};
    // Goes through encodeDateTime, so the current time is encoded by the same rules as a parsed
    // one, to the millisecond.
    return encodeDateTime(DateTimeParts{int(ymd.year()), int(unsigned(ymd.month())),
                                        int(unsigned(ymd.day())), int(hora.hours().count()),
                                        int(hora.minutes().count()), int(hora.seconds().count()),
                                        int(hora.subseconds().count())});
}

}  // namespace talvery
