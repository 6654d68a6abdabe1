// Shift numbers of scheduled price changes, both ways.
#include "sync/prices/turno_programado.hpp"

#include <charconv>

namespace talvery::sync {

namespace {
constexpr std::string_view kOrdinal = "º";
constexpr std::string_view kSufixo = "º TURNO";
}  // namespace

std::optional<std::int32_t> TurnoParaNuvem(std::string_view turno) {
    std::string_view numero = turno.substr(0, turno.find(kOrdinal));
    while (!numero.empty() && numero.front() == ' ') numero.remove_prefix(1);
    while (!numero.empty() && numero.back() == ' ') numero.remove_suffix(1);
    std::int32_t n = 0;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), n);
    // A text that is no number there is sent without a shift rather than failing the cycle.
    if (numero.empty() || erro != std::errc{} || fim != numero.data() + numero.size() || n <= 0) {
        return std::nullopt;
    }
    return n > 4 ? n + 1 : n;
}

std::string TurnoDaNuvem(std::int32_t n) {
    return std::to_string(n > 5 ? n - 1 : n) + std::string(kSufixo);
}

}  // namespace talvery::sync
