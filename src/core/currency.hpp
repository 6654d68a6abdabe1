// Fixed-point money value with four decimals, as the declared type Currency holds it.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>

namespace talvery {

class Currency {
  public:
    static constexpr std::int64_t kScale = 10'000;

    constexpr Currency() = default;
    // Rounded to the nearest ten-thousandth, halves to even.
    static Currency fromDouble(double value) {
        return fromScaled(static_cast<std::int64_t>(std::nearbyint(value * kScale)));
    }
    static constexpr Currency fromScaled(std::int64_t scaled) {
        Currency c;
        c.scaled_ = scaled;
        return c;
    }

    constexpr std::int64_t scaled() const { return scaled_; }
    constexpr double toDouble() const { return static_cast<double>(scaled_) / kScale; }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr auto operator<=>(Currency, Currency) = default;

  private:
    std::int64_t scaled_ = 0;
};

}  // namespace talvery
