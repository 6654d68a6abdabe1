// The device inventory: at most once an hour per process this installation registers itself
// in sistema_dispositivo, and every registration not yet confirmed goes up to the cloud.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/http/client.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The inventory runs again only once this long has passed since its last run began.
inline constexpr std::chrono::seconds kIntervaloSistemaDispositivo{3600};
inline constexpr std::string_view kRecursoSistemaDispositivo =
    "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO";

// What the inventory reads outside the database.
struct AmbienteDispositivo {
    // The steady clock the hour is measured on.
    std::function<std::chrono::steady_clock::time_point()> relogio;
    // The local time now, as days since 30/12/1899: what the log shows of the last run.
    std::function<double()> agora;
    // The page that echoes the caller's public IPv4 address.
    std::string enderecoEco;
    // The most bytes the page's reply may bring.
    std::size_t limiteResposta = http::kDefaultReplyLimit;
};

// The name this program registers under: the installed program's file name without ".exe".
std::string NomeSistemaDispositivo();

// The cycle's step over `dmp`, which must outlive it. Its first call in the process, and the
// first after each hour on `ambiente.relogio`, registers this installation and sends every
// unconfirmed row to kRecursoSistemaDispositivo; the other calls log the last run and stop. A
// row is confirmed only on an accepted reply, a row without a cloud identifier only when the
// reply names one above 0. Errors of the upload reach the cycle's handler.
Step EnviarSistemaDispositivo(service::Tdmp& dmp, AmbienteDispositivo ambiente);

// Inserts this installation's row (program name and hardware address), or marks the existing
// one unconfirmed with the time and public address of now. Errors are logged and swallowed.
void RegistrarSistemaDispositivo(service::Tdmp& dmp, std::string_view enderecoEco,
                                 std::size_t limiteResposta = http::kDefaultReplyLimit);

}  // namespace talvery::sync
