// What the site still owns of the price tables: each rule is the one its upload selects by, and
// every download of the table leaves those rows alone (RegistraDoSite).
#pragma once

#include <span>
#include <string_view>

#include "sync/common/do_site.hpp"

namespace talvery::sync {

// A price change scheduled at the site has no cloud identifier until the price-change upload
// (EnviarTrocaDePrecos) numbers it.
inline constexpr Regra kTrocaNovaDoSite{"preco_programado", "(idt is null or idt = 0)"};
// A change carried out here waits for its confirmation (InlcuirAlteraPreco, before it downloads).
inline constexpr Regra kTrocaRealizadaDoSite{"preco_programado",
                                             "situ = 'S' and idt > 0 and vintoraweb = 'N'"};
inline constexpr std::string_view kOuPreco = " or ";
inline constexpr Regra kTrocaDoSite{
    "preco_programado",
    Junta<kTrocaNovaDoSite.condicao, kOuPreco, kTrocaRealizadaDoSite.condicao>::texto};
// A TEF brand the site configured waits for the brand upload (AtualizaBandeiraTef), which sets
// the flag back; the administrators' data access selects it by the same columns.
inline constexpr Regra kBandeiraTefDoSite{
    "administradora", "bandeira_tef_configurada = 'S' and idt is not null and bandeira_tef <> ''"};

// The price tables' rules, registered by the composition root.
std::span<const Regra> DoSitePrecos();

}  // namespace talvery::sync
