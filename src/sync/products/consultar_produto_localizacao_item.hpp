// consultar_produto_localizacao_item: one product placed at a product location, from the
// change-detection walk.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Routine "TALVERY_PDV", function "CONSULTAR_PRODUTO_LOCALIZACAO_ITEM" (not logged). One
// read-committed transaction, errors to the error log. `dmp` must outlive it.
DownloadStep consultar_produto_localizacao_item(service::Tdmp& dmp);

}  // namespace talvery::sync
