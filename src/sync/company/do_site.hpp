// What the site still owns of the terminals' and staff tables: each rule is the one its upload
// selects by, and every download of the table leaves those rows alone (DoSite).
#pragma once

#include <span>
#include <string_view>

#include "sync/common/do_site.hpp"

namespace talvery::sync {

// A configuration key the site created goes up as a new key until the cloud numbers it; one it
// changed goes up as a change until the cloud took it (EnviarConfigPista).
inline constexpr std::string_view kConfiguracaoNovaDoSite = "pdc_cd_pdv_configuracao is null";
inline constexpr std::string_view kConfiguracaoAlteradaDoSite = "integracaoweb = 'N'";
inline constexpr std::string_view kOu = " or ";
inline constexpr std::string_view kConfiguracaoDoSite =
    Junta<kConfiguracaoNovaDoSite, kOu, kConfiguracaoAlteradaDoSite>::texto;
// A password a till changed waits for the password upload (AtualizaSenhaFuncionario).
inline constexpr std::string_view kSenhaDoSite = "fun_ds_integracaoweb = 'N'";

// A terminal whose SAT device the site changed waits for the device upload
// (EnviarPdvCodigoSatEquipamento), which clears the flag.
inline constexpr std::string_view kPdvDoSite = "pdv_bl_alterado";

// The terminals' and staff rules, registered by the composition root.
std::span<const DoSite> DoSiteEmpresa();

}  // namespace talvery::sync
