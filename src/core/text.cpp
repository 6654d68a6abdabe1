// Small text helpers: ASCII case, trimming, strict number reading and number patterns.
#include "core/text.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace talvery::text {

namespace {
constexpr unsigned char kLastControlOrBlank = 32;

// A range test is independent of the locale and, unlike std::isdigit, accepts a negative char,
// which the bytes of accented letters are where char is signed.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Bytes outside a to z pass unchanged, so the multi-byte letters of a UTF-8 text keep both their
// bytes and their case.
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upperAscii(c);
    return out;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}

// Lowering ASCII keeps the length, so unequal sizes settle the answer and b[i] stays in range.
// Accented letters are compared byte by byte: "É" and "é" differ here.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

// substr stops at the end of s, so a prefix longer than s compares unequal; an empty prefix
// matches any text.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::string_view trim(std::string_view s) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, and
    // accented letters at either end would be cut off as blanks.
    auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= kLastControlOrBlank; };
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::optional<std::int64_t> tryParseInteger(std::string_view s, std::int64_t min,
                                            std::int64_t max) {
    // from_chars reads a minus sign but not a plus sign.
    std::string_view digits = s;
    // One plus sign is removed by hand. A minus sign after it is refused here, or "+-5" would read
    // as -5; a second plus sign fails in from_chars.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') return std::nullopt;
    }
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The error code covers a text without digits and a value beyond 64 bits. The pointer test
    // covers trailing text, so "12a" does not read as 12.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::optional<std::int32_t> tryParseInt32(std::string_view s) {
    auto v = tryParseInteger(s, std::numeric_limits<std::int32_t>::min(),
                             std::numeric_limits<std::int32_t>::max());
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

std::optional<std::int64_t> tryParseInt64(std::string_view s) {
    return tryParseInteger(s, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max());
}

// The scan copies what it recognises and moves i; whatever it does not recognise leaves i short of
// the end, which is refused. With ',' as separator, " -1,5E3 " becomes "-1.5e3" and reads as
// -1500, while "1.234,5" stops at its '.'. Blanks are trimmed here, tabs are not.
std::optional<double> tryParseDecimal(std::string_view s, char decimalSeparator) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // Rewritten into the one form from_chars reads: '.' as separator, no plus sign.
    std::string canonical;
    canonical.reserve(s.size());
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') canonical.push_back('-');
        ++i;
    }
    // One digit on either side of the separator is enough: "5," and ",5" read, a lone "," or a
    // lone sign does not.
    bool mantissaDigits = false;
    while (i < s.size() && isDigit(s[i])) {
        canonical.push_back(s[i++]);
        mantissaDigits = true;
    }
    if (i < s.size() && s[i] == decimalSeparator) {
        canonical.push_back('.');
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            canonical.push_back(s[i++]);
            mantissaDigits = true;
        }
    }
    if (!mantissaDigits) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        canonical.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) canonical.push_back(s[i++]);
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        bool exponentDigits = false;
        while (i < s.size() && isDigit(s[i])) {
            canonical.push_back(s[i++]);
            exponentDigits = true;
        }
        if (!exponentDigits) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (ec != std::errc() || ptr != canonical.data() + canonical.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {
// 0.00001 has exponent -5 and is still written out; 0.000001 has -6 and becomes 1E-6.
constexpr int kMinFixedExponent = -5;

// The 15 significant digits of |value| and the power of ten of the first: "d.dddde±x" as
// printf's "%.14e" gives it, without its locale and format parsing. The rounding to 15 digits
// decides the exponent.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

// The value must be finite, since "inf" has no 'e' to split at; both callers deal with NaN and the
// infinities first. 1234.5 is written as "1.23450000000000e+03" and gives the digits
// "123450000000000" with exponent 3.
SignificantDigits significantDigits(double value) {
    char buffer[40];
    // The precision counts the digits after the point, hence one less than kGeneralDigits. The
    // longest text, with a three-digit exponent, takes 21 characters, so the buffer suffices.
    // to_chars writes no terminating zero; the returned end gives the length.
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, kGeneralDigits - 1)
                          .ptr;
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = scientific.find('e');
    SignificantDigits d;
    d.digits.assign(1, scientific[0]);
    d.digits.append(scientific.substr(2, e - 2));
    std::string_view exponentText = scientific.substr(e + 1);
    // from_chars would stop at the plus sign and leave the exponent at 0.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), d.exponent);
    return d;
}
}  // namespace

std::string formatGeneral(double value, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    auto [digits, exponent] = significantDigits(value);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (exponent >= kMinFixedExponent && exponent < kGeneralDigits) {
        // 0.05 has the digits "5" and exponent -2, which gives "0", the separator, one zero and
        // "5".
        if (exponent < 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
            // 1200 keeps "12" after its trailing zeros are dropped but needs four integer digits,
            // so two zeros are put back. 1234.5 has five digits and is split after the fourth.
            if (digits.size() <= integerDigits) {
                out += digits;
                out.append(integerDigits - digits.size(), '0');
            } else {
                out.append(digits, 0, integerDigits);
                out += decimalSeparator;
                out.append(digits, integerDigits);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimalSeparator;
            out.append(digits, 1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

namespace {

constexpr int kPatternDecimals = 2;
constexpr std::size_t kThousandsGroup = 3;

// The integer and fraction digits of |value| rounded to `decimals` places, half away from zero,
// from its 15 significant digits: the binary value of 2.675 lies just below it, the digits
// that the general format shows do not.
struct FixedDigits {
    std::string integer;
    std::string fraction;
};

// 2.675 gives the integer "2" and the fraction "67500000000000". The third fraction digit is 5, so
// "267" is raised to "268" and split again into "2" and "68". Working on the magnitude makes
// halves go away from zero for negative values too.
FixedDigits fixedDigits(double value, int decimals) {
    auto [digits, exponent] = significantDigits(value);
    FixedDigits f;
    if (exponent >= 0) {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        // From 1E15 up, the 15 digits end before the units place, and zeros fill the gap.
        if (digits.size() < integerDigits) digits.append(integerDigits - digits.size(), '0');
        f.integer = digits.substr(0, integerDigits);
        f.fraction = digits.substr(integerDigits);
    } else {
        // A character, not "0": GCC 12 reports an overlapping copy in assigning a one-character
        // literal to a string (-Wrestrict), which never happens.
        f.integer = '0';
        f.fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto places = static_cast<std::size_t>(decimals);
    // This must be decided before the resize below, which cuts off the digit it looks at.
    const bool roundUp = f.fraction.size() > places && f.fraction[places] >= '5';
    f.fraction.resize(places, '0');
    if (roundUp) {
        // Integer and fraction are joined so that a carry can cross the separator. For 999.995
        // each 9 of "99999" turns to 0 and a 1 goes in front: "100000", split into "1000" and
        // "00".
        std::string all = f.integer + f.fraction;
        std::size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] != '9') {
                ++all[i];
                break;
            }
            all[i] = '0';
            if (i == 0) all.insert(all.begin(), '1');
        }
        f.integer = all.substr(0, all.size() - places);
        f.fraction = all.substr(all.size() - places);
    }
    const std::size_t firstDigit = f.integer.find_first_not_of('0');
    f.integer = firstDigit == std::string::npos ? "0" : f.integer.substr(firstDigit);
    return f;
}

std::string formatPattern(double value, char decimalSeparator, std::optional<char> thousands) {
    if (std::isnan(value) || std::isinf(value)) return formatGeneral(value, decimalSeparator);
    const FixedDigits f = fixedDigits(value, kPatternDecimals);
    // The sign depends on the rounded digits: -0.004 rounds to 0.00 and is written without a minus
    // sign.
    const bool zero = f.integer == "0" && f.fraction.find_first_not_of('0') == std::string::npos;
    std::string out = value < 0 && !zero ? "-" : "";
    for (std::size_t i = 0; i < f.integer.size(); ++i) {
        // A separator goes in where the digits still to write are a multiple of three; i > 0 keeps
        // "123" from starting with one.
        if (thousands && i > 0 && (f.integer.size() - i) % kThousandsGroup == 0) out += *thousands;
        out += f.integer[i];
    }
    out += decimalSeparator;
    out += f.fraction;
    return out;
}

}  // namespace

std::string formatTwoDecimals(double value, char decimalSeparator) {
    return formatPattern(value, decimalSeparator, std::nullopt);
}

std::string formatGroupedTwoDecimals(double value, char decimalSeparator, char thousandSeparator) {
    return formatPattern(value, decimalSeparator, thousandSeparator);
}

}  // namespace talvery::text
