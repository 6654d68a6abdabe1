// Small text helpers: ASCII case, trimming, strict number reading and number patterns with a
// chosen decimal separator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvery::text {

char upperAscii(char c);
char lowerAscii(char c);
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWith(std::string_view s, std::string_view prefix);

// Removes leading and trailing blanks and control characters (every byte up to 32).
std::string_view trim(std::string_view s);

// A whole text of decimal digits with an optional sign, within [min, max]; nothing else
// (no blanks, no fraction, no exponent, no hexadecimal).
std::optional<std::int64_t> tryParseInteger(std::string_view s, std::int64_t min, std::int64_t max);
std::optional<std::int32_t> tryParseInt32(std::string_view s);
std::optional<std::int64_t> tryParseInt64(std::string_view s);

// A decimal number written with `decimalSeparator`: optional blanks around it, an optional
// sign, digits with at most one separator, an optional exponent. No thousands separators.
// A result that does not fit a double is refused.
std::optional<double> tryParseDecimal(std::string_view s, char decimalSeparator);

// A double in the general format: up to 15 significant digits, fixed notation when the
// magnitude is at least 0.00001 and has at most 15 digits before the point, otherwise
// scientific with "E" (1E-6, 1.5E15); no trailing zeros, no thousands separator.
// NaN and the infinities give "NAN", "INF" and "-INF".
inline constexpr int kGeneralDigits = 15;
std::string formatGeneral(double value, char decimalSeparator);

// The patterns "#0.00" and "#####,##0.00": two decimals, rounded half away from zero from the
// value's 15 significant digits (2.675 gives 2,68), at least one integer digit, a minus sign only
// when the rounded value is not zero; the second groups the integer digits by three with
// `thousandSeparator` (1234.5 gives 1.234,50). NaN and the infinities as in formatGeneral.
std::string formatTwoDecimals(double value, char decimalSeparator);
std::string formatGroupedTwoDecimals(double value, char decimalSeparator, char thousandSeparator);

}  // namespace talvery::text
