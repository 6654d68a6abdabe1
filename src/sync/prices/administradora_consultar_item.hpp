// administradora_consultar_item: one card administrator of the change-detection walk
// downloaded, updated or removed with its receiving schedule and instalment plans, in one
// transaction.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The walk's step for table ADM over `dmp`, which must outlive it. _DELETE deletes the stored
// administrator's row, then its schedule (SUBPRAZOADM, by local code) and its instalment plans
// (by cloud identifier); nothing when it is not stored. _INSERT and _UPDATE ask "ADMINISTRADORA"
// / "CONSULTAR_ITEM" with {"ADM_CD_ADMINISTRADORA": id} and write the administrator with the
// TEF-brand flag "N" and adm_cd_adquirente from the reply's adquirente, then the schedule of
// "PROGRAMADO" and the plans of "PARCELAMENTO" (_UPDATE replacing the stored ones). Any error
// rolls everything back and goes to the error log; a reply without an administrator writes
// nothing.
DownloadStep administradora_consultar_item(service::Tdmp& dmp);

}  // namespace talvery::sync
