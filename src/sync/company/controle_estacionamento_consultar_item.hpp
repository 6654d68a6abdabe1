// The parking-control download of the change-detection walk: the site's one parking control and
// its price bands, replaced as a whole.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The walk's step for table CRE over `dmp`, which must outlive it; inside one transaction.
// _DELETE empties the bands and deletes the control under the identifier; a control not stored
// fails ("ControleEstacionamento com ID <id> não encontrado para exclusão."). _INSERT and
// _UPDATE ask "CONTROLE_ESTACIONAMENTO"/"CONSULTAR" with an empty object, unlogged (the
// request names no record), empty both tables and store the reply's control and the bands of
// its "ITENS", which the reply must hold. Failures roll back and go to the error log.
DownloadStep controle_estacionamento_consultar_item(service::Tdmp& dmp);

}  // namespace talvery::sync
