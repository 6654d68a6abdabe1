// AtualizaBandeiraTef: the TEF brand configured at the site for a card administrator goes up to
// the cloud, and the administrator's waiting flag is cleared once the cloud took it.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Logs "AtualizaBandeiraTef", then sends each administrator flagged "S" that has a cloud
// identifier and a brand ("ADMINISTRADORA" / "CONFIGURAR_BANDEIRA_TEF", its JSON form); an
// accepted one gets the flag "N" by one statement, a refused one stays "S" for the next cycle.
// Errors reach the caller. `dmp` must outlive the step.
Step AtualizaBandeiraTef(service::Tdmp& dmp);

}  // namespace talvery::sync
