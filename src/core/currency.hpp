// Fixed-point money value with four decimals, as the declared type Currency holds it.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvery {

class Currency {
  public:
    static constexpr std::int64_t kScale = 10'000;

    constexpr Currency() = default;
    // Rounded to the nearest ten-thousandth, halves to even; none for NaN, an infinity or a
    // value outside the range (a cast would be undefined there).
    static std::optional<Currency> tryFromDouble(double value);
    // As tryFromDouble, for values the program itself chose; throws ConversionError outside.
    static Currency fromDouble(double value);
    // A decimal literal ("-12.5", "1e3", "922337203685477.5807") read exactly, rounded as
    // above; none when it is no number or falls outside the range. A double could not carry
    // the extreme amounts, so literals never go through one.
    static std::optional<Currency> tryFromText(std::string_view text);
    static constexpr Currency fromScaled(std::int64_t scaled) {
        Currency c;
        c.scaled_ = scaled;
        return c;
    }

    constexpr std::int64_t scaled() const { return scaled_; }
    constexpr double toDouble() const { return static_cast<double>(scaled_) / kScale; }
    // The exact decimal text with a point and no trailing zeros ("12.5", "-3", "0.0001").
    std::string toText() const;

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

  private:
    std::int64_t scaled_ = 0;
};

}  // namespace talvery
