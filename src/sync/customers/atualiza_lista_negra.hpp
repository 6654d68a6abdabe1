// AtualizaListaNegra: the site's blacklist of tax numbers (PESSOA_LISTA_NEGRA) replaced by the
// cloud's list on every cycle.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// One transaction: the list asked first, then the stored rows deleted (one statement over the
// numbers read) and the cloud's rows inserted (one list insert). A refused or failed request
// changes nothing; any error rolls back, so the old list stays, and goes to the error log.
// `dmp` must outlive the step.
Step AtualizaListaNegra(service::Tdmp& dmp);

}  // namespace talvery::sync
