// InlcuirAlteraPreco: the downloaded price changes the site carried out are confirmed to the
// cloud, the cloud's schedule comes down into preco_programado, and pending changes the cloud
// withdrew are removed.
#pragma once

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Logs "InlcuirAlteraPreco". Confirmation: the distinct identifiers (ascending) of carried-out,
// unconfirmed changes go as {"ALTERACAO": "12,15"} to "TALVERY_PDV" / "ATUALIZA_ALTERA_PRECO";
// their rows are marked confirmed only when the cloud accepted the call. Download: the rows of
// `jcdsAlteraPreco`, in reply order, each written into the row of its change and local product
// (kind "P" stored as "A", the cloud's shift numbering turned into the site's; a stored row keeps
// its situation, confirmation and authorisation). Removal, only after a download the cloud
// accepted: with rows, every pending change absent from them; with none, when a pending
// unconfirmed change exists, every unconfirmed downloaded change. Catches every error for the
// error log; always ends logging "Fim Altera Preco". `dmp` and `jcdsAlteraPreco` must outlive
// the step.
Step InlcuirAlteraPreco(service::Tdmp& dmp, cloud::TJsonClientDataSet& jcdsAlteraPreco);

}  // namespace talvery::sync
