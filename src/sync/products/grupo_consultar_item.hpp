// grupo_consultar_item: one product group of the change-detection walk with its sub-groups.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Routine "PRODUTO_GRUPO", function "CONSULTAR_PDV"; the group is written, and its sub-groups
// replaced, only when the reply gives it a local code. One read-committed transaction, errors
// to the error log. `dmp` must outlive it.
DownloadStep grupo_consultar_item(service::Tdmp& dmp);

}  // namespace talvery::sync
