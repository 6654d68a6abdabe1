// consultar_produto_localizacao: one product location of the change-detection walk.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Routine "TALVERY_PDV", function "CONSULTAR_PRODUTO_LOCALIZACAO" (not logged); a deleted
// location takes all its items with it, an inserted or updated one leaves them to their own
// step. One read-committed transaction, errors to the error log. `dmp` must outlive it.
DownloadStep consultar_produto_localizacao(service::Tdmp& dmp);

}  // namespace talvery::sync
