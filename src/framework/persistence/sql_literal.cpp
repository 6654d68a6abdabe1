// Value texts of the local database's statements.
#include "framework/persistence/sql_literal.hpp"

#include <charconv>

#include "core/datetime.hpp"
#include "core/text.hpp"

namespace talvery::persistence::sql {

namespace {

// Appends dates, times, numbers and quoted texts to a statement the caller is building, leaving
// what it already holds. Dates and times are first decoded from a day count into calendar parts,
// then written as zero-padded digits. The slashed and clock forms read their separators from the
// process-wide settings at each call, while the ISO date and the decimal point are fixed.
constexpr int kZeroYear = 1899;
constexpr int kZeroMonth = 12;
constexpr int kZeroDay = 30;

// Digits are gathered last first and written back reversed, after the padding: 7 at width 2 gives
// "07". The width is a minimum, so a longer value is not cut to it; the value must not be
// negative.
void appendDigits(std::string& out, int value, int width) {
    char buf[8];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 8);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += buf[--n];
}

void appendClock(std::string& out, const DateTimeParts& p, char sep) {
    appendDigits(out, p.hour, 2);
    out += sep;
    appendDigits(out, p.minute, 2);
    out += sep;
    appendDigits(out, p.second, 2);
}

}  // namespace

void appendDateTime(std::string& out, double days) {
    const DateTimeParts p = decodeDateTime(days);
    const FormatSettings& fs = formatSettings();
    appendDigits(out, p.day, 2);
    out += fs.dateSeparator;
    appendDigits(out, p.month, 2);
    out += fs.dateSeparator;
    appendDigits(out, p.year, 4);
    out += ' ';
    appendClock(out, p, fs.timeSeparator);
}

void appendTime(std::string& out, double days) {
    // Matched exactly before decoding, since this one value takes its text from timeOfDayText and
    // not from the clock parts.
    if (days == kEndOfDay) {
        out += timeOfDayText(days);
        return;
    }
    appendClock(out, decodeDateTime(days), formatSettings().timeSeparator);
}

void appendIsoDate(std::string& out, double days) {
    const DateTimeParts p = decodeDateTime(days);
    appendDigits(out, p.year, 4);
    out += '-';
    appendDigits(out, p.month, 2);
    out += '-';
    appendDigits(out, p.day, 2);
}

// Compares the calendar day alone, so a time on that day still counts: 0.5, its noon, is true.
bool isZeroDay(double days) {
    const DateTimeParts p = decodeDateTime(days);
    return p.year == kZeroYear && p.month == kZeroMonth && p.day == kZeroDay;
}

void appendFloat(std::string& out, double value) { out += text::formatGeneral(value, '.'); }

void appendQuoted(std::string& out, std::string_view text) {
    out += '\'';
    // Copied in runs between the quotes to double, not a character at a time.
    for (std::size_t quote; (quote = text.find('\'')) != std::string_view::npos;) {
        // The run includes the quote it found, and the next line adds the second one: O'Brien
        // becomes 'O''Brien'.
        out.append(text.data(), quote + 1);
        out += '\'';
        text.remove_prefix(quote + 1);
    }
    out.append(text);
    out += '\'';
}

}  // namespace talvery::persistence::sql
