// What the site still owns of the terminals' and staff tables: each rule is the one its upload
// selects by, and every download of the table leaves those rows alone (RegistraDoSite).
#pragma once

#include <span>
#include <string_view>

#include "sync/common/do_site.hpp"

namespace talvery::sync {

// A configuration key the site created goes up as a new key until the cloud numbers it; one it
// changed goes up as a change until the cloud took it (EnviarConfigPista).
inline constexpr Regra kConfiguracaoNovaDoSite{"configpista", "pdc_cd_pdv_configuracao is null"};
inline constexpr Regra kConfiguracaoAlteradaDoSite{"configpista", "integracaoweb = 'N'"};
inline constexpr std::string_view kOu = " or ";
inline constexpr Regra kConfiguracaoDoSite{
    "configpista",
    Junta<kConfiguracaoNovaDoSite.condicao, kOu, kConfiguracaoAlteradaDoSite.condicao>::texto};
// A password a till changed waits for the password upload (AtualizaSenhaFuncionario).
inline constexpr Regra kSenhaDoSite{"funcionarios", "fun_ds_integracaoweb = 'N'"};

// A terminal whose SAT device the site changed waits for the device upload
// (EnviarPdvCodigoSatEquipamento), which clears the flag.
inline constexpr Regra kPdvDoSite{"pdv", "pdv_bl_alterado"};

// The terminals' and staff rules, registered by the composition root.
std::span<const Regra> DoSiteEmpresa();

}  // namespace talvery::sync
