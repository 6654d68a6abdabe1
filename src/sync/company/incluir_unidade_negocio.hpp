// IncluirUnidadeNegocio: the names of the network's business units copied into
// unidade_negocio from the cloud's list, the units it no longer lists removed.
#pragma once

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// Logs "Incluir UnidadeNegocio" and opens `jcdsUnidadeNegocio` ("UNIDADE_NEGOCIO"/
// "COMBOBOX_REDE"). Only once the cloud accepted the call and its list was read: each listed
// unit updates the stored row of its identifier or is inserted, and every stored unit the list
// lacks is deleted (all of them for an accepted empty list). A failed, refused or unreadable
// reply changes nothing. Values are bound. Errors are not caught.
void IncluirUnidadeNegocio(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsUnidadeNegocio);

}  // namespace talvery::sync
