// The site's fiscal issuers registered in the cloud so that sales can name them by its
// identifier: printers and pseudo-series ("ECF"/"INCLUIR") and SAT devices
// ("INCLUIR_SAT_EQUIPAMENTO"); changed devices and the device each changed till uses go up too.
#pragma once

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Logs "ECF" and runs IncluirEcf, logs "Alteração de Preco - Enviar" and runs
// EnviarTrocaDePrecos, logs "Alteração de Preco" and runs InlcuirAlteraPreco, each through
// `passos`. `dmp` and `passos` must outlive the step.
Step IncluirRegistrosWeb(service::Tdmp& dmp, const Steps& passos);

// Each issuer whose IDT is null or 0: its packet, and the cloud's ECF_CD_ECF from the reply stored
// in IDT. An issuer changed on its way keeps the identifier all the same (the cloud holds it). A
// reply without an identifier above 0 stores nothing and is logged; a refused issuer waits alone.
Step IncluirEcf(service::Tdmp& dmp);

// Logs "Envia Equipamento SAT"; each device whose SAE_CD_IDT is null or 0 is registered, the
// reply loaded into `satEquipamento` (emptied first) and its sae_cd_sat_equipamento stored in
// SAE_CD_IDT; a reply without an identifier above 0 stores nothing and is logged, a refused
// device waits alone. Then EnviarEquipamentoSatAlteracao. `satEquipamento` must outlive the step.
Step EnviarEquipamentoSat(service::Tdmp& dmp, cloud::TJsonClientDataSet& satEquipamento);

// Logs "Envia Equipamento SAT - alteracao"; each registered device (SAE_CD_IDT above 0) whose
// sae_fl_integracaoweb is "N" goes up as a change and is flagged "S" once the cloud accepted it.
void EnviarEquipamentoSatAlteracao(service::Tdmp& dmp);

// Stores the cloud identifier of the device of that local key through the registration's own
// mark: only while the device is still unregistered, as its packet now stands.
void ConfirmaSatEquipamento(service::Tdmp& dmp, int sae_cd_sat_equipamento, int sae_cd_idt);

// Logs "Enviar Código Sat Equipamento"; each changed till whose device is registered in the
// cloud goes up with the device's identifier, and its flag is cleared once accepted, unless the
// till names another device by then (logged): that change goes up next cycle. A till whose
// device row is missing, or whose device has no identifier yet, waits.
Step EnviarPdvCodigoSatEquipamento(service::Tdmp& dmp);

}  // namespace talvery::sync
