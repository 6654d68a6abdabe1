// The texts values take in the statements of the local database: dates, times and numbers
// under the process-wide settings, quoted texts. Shared by the generic data access's literals,
// its bound values and the log copies of data-access classes' statements.
#pragma once

#include <string>
#include <string_view>

namespace talvery::persistence::sql {

// "DD/MM/YYYY hh:mm:ss" with the settings' separators.
void appendDateTime(std::string& out, double days);
// "hh:mm:ss" with the settings' time separator.
void appendTime(std::string& out, double days);
// "YYYY-MM-DD".
void appendIsoDate(std::string& out, double days);
// True when the value's date is 30/12/1899, the day of the zero date.
bool isZeroDay(double days);
// The shortest general form of up to 15 significant digits, "." as decimal point.
void appendFloat(std::string& out, double value);
// The text in single quotes, every single quote inside doubled.
void appendQuoted(std::string& out, std::string_view text);

}  // namespace talvery::persistence::sql
