// What the site still owns of the forecourt's tables: each rule is the one its upload selects
// by, and every download of the table leaves those rows alone (RegistraDoSite).
#pragma once

#include <span>
#include <string_view>

#include "sync/common/do_site.hpp"

namespace talvery::sync {

// A multiplier the site changed waits for the multiplier upload (AtualizaMultiplicadorBico),
// which sets the mark back; the nozzles' data access selects it by the same columns.
inline constexpr Regra kMultiplicadorDoSite{
    "bombas", "bic_fl_multiplicador_atualizado = 'S' and multiplicador is not null"};
// A concentrator code the site changed on a registered nozzle waits for the nozzle upload
// (EnviarBicoAlteracao).
inline constexpr Regra kBicoAlteradoDoSite{"bombas",
                                           "idt is not null and bic_fl_integracaoweb = 'N'"};
inline constexpr std::string_view kAbre = "(";
inline constexpr std::string_view kFechaOuAbre = ") or (";
inline constexpr std::string_view kFecha = ")";
inline constexpr Regra kBicoDoSite{"bombas",
                                   Junta<kAbre, kMultiplicadorDoSite.condicao, kFechaOuAbre,
                                         kBicoAlteradoDoSite.condicao, kFecha>::texto};

// The forecourt's rules, registered by the composition root.
std::span<const Regra> DoSiteCombustivel();

}  // namespace talvery::sync
