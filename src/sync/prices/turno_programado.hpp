// The shift of a scheduled price change as the site writes it ("<n>º TURNO") and as the cloud
// numbers it. The cloud counts one shift more above the fourth, as the till registration sends
// it, so a change that goes up and comes back down keeps its shift.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvery::sync {

// The local number written before the first "º" of `turno`, as the cloud numbers it (a local n
// above 4 goes as n + 1); nullopt when the text holds no number above 0 there.
std::optional<std::int32_t> TurnoParaNuvem(std::string_view turno);

// The local text of a cloud shift n other than 0: n - 1 above 5, else n, then "º TURNO".
std::string TurnoDaNuvem(std::int32_t n);

}  // namespace talvery::sync
