// The retail-data partner's settings kept in step both ways at login: the cloud's identifiers
// and send time copied into the company row, the site's last send time sent to the cloud.
#pragma once

#include <functional>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The login step over the company reply's "SCANNTECH" settings; `agora` gives the local date
// and time (days since 30/12/1899). Errors are logged ("erro SCANNTECH-1: ", "erro SCANNTECH: ")
// and never leave the step. `dmp` must outlive it.
LoginStep AtualizaDadosScanntech(service::Tdmp& dmp, std::function<double()> agora);

}  // namespace talvery::sync
