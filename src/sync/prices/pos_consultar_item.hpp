// pos_consultar_item: one POS terminal of the change-detection walk downloaded, updated or
// removed, in one transaction.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The walk's step for table POSS over `dmp`, which must outlive it. _DELETE deletes the stored
// terminal (nothing when there is none); _INSERT and _UPDATE ask "POS" / "CONSULTAR_ITEM" with
// {"POS_CD_POS": id} and insert or update the terminal by its key. Any error (an _INSERT of a
// key the site already holds) rolls back and goes to the error log; a reply without a terminal
// writes nothing.
DownloadStep pos_consultar_item(service::Tdmp& dmp);

}  // namespace talvery::sync
