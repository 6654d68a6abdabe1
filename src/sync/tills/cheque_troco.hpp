// The change cheques: the tills' hand-outs of a change cheque go up one by one, then the cloud's
// list of cheques released to the tills is mirrored into chequesd, keeping the cheques in use
// and the changes made at the site.
#pragma once

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Sends every hand-out flagged "N" ("TALVERY_PDV" / "INCLUIR_CAIXA_CHEQUE_TROCO"), one packet
// each, and marks an accepted one sent by its flag alone; a refused one stays "N". Errors reach
// the caller; hand-outs marked before stay marked.
void IncluirCaixaChequeTroco(service::Tdmp& dmp);

// IncluirCaixaChequeTroco, then the list `chequeTroco` ("CHEQUE_PAGAR" / "CHEQUE_TROCO") mirrored
// into chequesd, only when the request succeeded: the cheques not in use (no docu) that the list
// does not name deleted (all of them for an empty list); each listed cheque updated or inserted
// ("CHQ TROCO"), its use cleared once the sale that used it is in the cloud; then the changes
// waiting at the site (value, date, employee) applied again. A refused or failed request
// changes nothing. `dmp` and `chequeTroco` must outlive the step.
Step SincronizarChequeTroco(service::Tdmp& dmp, cloud::TJsonClientDataSet& chequeTroco);

}  // namespace talvery::sync
