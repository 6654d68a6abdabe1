// The print-trigger download of the change-detection walk: one trigger printer and the products
// whose orders it prints.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The walk's step for table IMD over `dmp`, which must outlive it; inside one transaction.
// _DELETE deletes the printer's product links, then the printer (nothing when none is stored).
// _INSERT and _UPDATE ask "IMPRESSORA_DISPARO"/"CONSULTAR_ITEM" for
// {"IMD_CD_IMPRESSORA_DISPARO": id}, store the printer under the cloud's identifier and
// replace its links by the reply's "PRODUTOS_VINCULADOS". Failures roll back and go to the
// error log.
DownloadStep consultar_impressora_disparo(service::Tdmp& dmp);

}  // namespace talvery::sync
