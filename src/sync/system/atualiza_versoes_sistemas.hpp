// The cycle's first step, AtualizaVersoesSistemas: the published versions of the site's
// programs mirrored into `sistema_versao`, then, whatever the mirroring did, the self-update
// check of this service.
#pragma once

#include "service/update/self_update.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The step over `espelhar` (the mirroring) and the service's updater; both must outlive it.
Step AtualizaVersoesSistemas(Step espelhar, service::AtualizadorVersao& atualizador);

}  // namespace talvery::sync
