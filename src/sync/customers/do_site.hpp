// What the site still owns of the customers' tables: each rule is the one its upload selects
// by, and every download of the table leaves those rows alone (RegistraDoSite).
#pragma once

#include <span>
#include <string_view>

#include "sync/common/do_site.hpp"

namespace talvery::sync {

// A driver the site changed waits for the driver upload (AtualizaMotorista), which sets the
// flag back once the cloud took it.
inline constexpr Regra kMotoristaDoSite{"cliente_motorista", "clm_ds_integracaoweb = 'N'"};
// A vehicle the site registered has no cloud identifier until the cloud's copy of its plate
// takes it over (the driver upload's reply, or the customer's download).
inline constexpr Regra kVeiculoDoSite{"agregado", "clv_cd_cliente_veiculo is null"};
// The fingerprints of a driver waiting for the driver upload go up with it.
inline constexpr std::string_view kBiometriaAntes =
    "bio_cd_tipo = 1 and bio_cd_registro in (select idt from cliente_motorista where ";
inline constexpr std::string_view kBiometriaDepois = ")";
inline constexpr Regra kBiometriaDoSite{
    "biometria", Junta<kBiometriaAntes, kMotoristaDoSite.condicao, kBiometriaDepois>::texto};

// The customers' rules, registered by the composition root.
std::span<const Regra> DoSiteClientes();

}  // namespace talvery::sync
