// The upload of the pending Z reductions as the upload engine runs it, shared by the upload and
// the confirmation of one day by key.
#pragma once

#include "service/dm_principal.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync::fiscal {

// The pending days of printers the cloud knows, each with its analytic lines ("analitico"); a
// day's mark sets INTEGRACAOWEB by its day and printer.
Envio EnvioDaReducao(service::Tdmp& dmp);

}  // namespace talvery::sync::fiscal
