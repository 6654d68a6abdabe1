// Conversions into the money type that check its range.
#include "core/currency.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/error.hpp"

namespace talvery {

namespace {

constexpr int kDecimals = 4;
// 2^63: the first double outside the 64-bit range (both bounds are exact doubles).
constexpr double kLimit = 9223372036854775808.0;
// More significant digits than a 64-bit amount can hold need no further reading.
constexpr int kMaxDigits = 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<Currency> Currency::tryFromDouble(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double scaled = std::nearbyint(value * kScale);
    if (!(scaled >= -kLimit && scaled < kLimit)) return std::nullopt;
    return fromScaled(static_cast<std::int64_t>(scaled));
}

std::string Currency::toText() const {
    // Through the unsigned magnitude, so that the smallest amount has one too.
    const bool negative = scaled_ < 0;
    const std::uint64_t magnitude = negative ? ~static_cast<std::uint64_t>(scaled_) + 1
                                             : static_cast<std::uint64_t>(scaled_);
    std::string text = std::to_string(magnitude / kScale);
    std::string fraction = std::to_string(magnitude % kScale);
    fraction.insert(0, kDecimals - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return negative ? "-" + text : text;
}

Currency Currency::fromDouble(double value) {
    if (auto c = tryFromDouble(value)) return *c;
    throw ConversionError("valor fora da faixa do tipo Currency: " + std::to_string(value));
}

std::optional<Currency> Currency::tryFromText(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // The significant digits, and the power of ten they are to be multiplied by.
    std::string digits;
    long exponent = 0;
    bool any = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        any = true;
        if (!digits.empty() || text[i] != '0') digits += text[i];
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            any = true;
            --exponent;
            if (!digits.empty() || text[i] != '0') digits += text[i];
        }
    }
    if (!any) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExp = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativeExp = text[i++] == '-';
        if (i >= text.size()) return std::nullopt;
        long e = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            if (e < 100'000) e = e * 10 + (text[i] - '0');
        }
        exponent += negativeExp ? -e : e;
    }
    if (i != text.size()) return std::nullopt;
    if (digits.empty()) return fromScaled(0);

    // Scale to ten-thousandths: digits × 10^(exponent + 4).
    const long shift = exponent + kDecimals;
    const long whole = static_cast<long>(digits.size()) + shift;  // digits before the cut
    if (whole > kMaxDigits) return std::nullopt;
    unsigned __int128 value = 0;
    for (long d = 0; d < whole; ++d) {
        value = value * 10 + (d < static_cast<long>(digits.size()) ? digits[d] - '0' : 0);
    }
    // Halves to even, looking at the first dropped digit and whether any other follows.
    if (whole < static_cast<long>(digits.size())) {
        const long first = std::max(whole, 0L);
        const int dropped = whole < 0 ? 0 : digits[first] - '0';
        bool rest = false;
        for (long d = (whole < 0 ? 0 : first + 1); d < static_cast<long>(digits.size()); ++d) {
            rest = rest || digits[d] != '0';
        }
        if (whole < 0) rest = true;  // everything dropped, and it was not zero
        if (dropped > 5 || (dropped == 5 && (rest || (value % 2) == 1))) ++value;
    }
    const unsigned __int128 max = negative
                                      ? static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) + 1
                                      : std::numeric_limits<std::int64_t>::max();
    if (value > max) return std::nullopt;
    if (negative) {
        return fromScaled(value == max ? std::numeric_limits<std::int64_t>::min()
                                       : -static_cast<std::int64_t>(value));
    }
    return fromScaled(static_cast<std::int64_t>(value));
}

}  // namespace talvery
