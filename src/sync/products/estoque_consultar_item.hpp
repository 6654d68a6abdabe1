// estoque_consultar_item: one stock location of the change-detection walk, fetched by REST.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// GET "ESTOQUE/{id}/PDV" (not logged), then the location inserted or updated by key, or read
// and deleted; one read-committed transaction, errors to the error log. `dmp` must outlive it.
DownloadStep estoque_consultar_item(service::Tdmp& dmp);

}  // namespace talvery::sync
