// The representative's name and telephone the site records, uploaded from the site login until
// the cloud took them.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The company row's representative data as "ATUALIZAR_DADOS_REPRESENTANTE" while its
// rep_fl_integrado is not "S" and it holds a name or a telephone; the flag becomes "S" once the
// cloud accepted the packet, only while the row still holds what went up. `dmp` must outlive
// the step.
Step EnviaDadosRepresentante(service::Tdmp& dmp);

}  // namespace talvery::sync
