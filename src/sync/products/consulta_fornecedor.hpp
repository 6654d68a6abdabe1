// consulta_fornecedor: one supplier of the change-detection walk.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Routine "FORNECEDOR", function "CONSULTAR", reply logged; an inserted supplier replaces a
// row already stored under its key. One read-committed transaction, errors to the error log.
// `dmp` must outlive it.
DownloadStep consulta_fornecedor(service::Tdmp& dmp);

}  // namespace talvery::sync
