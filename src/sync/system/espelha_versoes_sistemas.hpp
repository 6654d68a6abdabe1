// The mirror of the published program versions: the cloud's list written over `sistema_versao`,
// where the site's programs (this service's update check included) read it.
#pragma once

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Logs "AtualizaVersoesSistemas", asks "BUSCA_VERSAO_SISTEMA" and, only on a reply that
// reported success, loads it into `versoes`, keeps it as the service's copy of the published
// list (service::gravarVersoesPublicadas) and mirrors it by exact reference: a listed
// reference stored before the step is updated, any other inserted; then every stored row not
// listed is deleted. Errors are logged and go no further. Both arguments must outlive the step.
Step EspelhaVersoesSistemas(service::Tdmp& dmp, cloud::TJsonClientDataSet& versoes);

}  // namespace talvery::sync
