// The single-record downloads of five master tables that need nothing beyond the record itself:
// cost centres, management accounts, comandas, complements and preparation notes.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The walk's steps for tables CCU, PLG, CMD, COM and OBS over `dmp`, which must outlive them.
// _DELETE deletes the row under the identifier (nothing when there is none). _INSERT and
// _UPDATE ask the table's routine for {"<key member>": id} and write the one record of the
// reply by its key; a reply with several records fails (rolled back, error log), one without
// a record writes nothing.
DownloadStep centro_custo_consultar_item(service::Tdmp& dmp);
// The same; an account the cloud sends inactive (plg_bl_ativo false) deletes its row instead.
DownloadStep plano_conta_gerencial_consultar_item(service::Tdmp& dmp);
DownloadStep consultar_comanda(service::Tdmp& dmp);
DownloadStep consultar_complementos(service::Tdmp& dmp);
DownloadStep consultar_observacoes_preparo(service::Tdmp& dmp);

}  // namespace talvery::sync
