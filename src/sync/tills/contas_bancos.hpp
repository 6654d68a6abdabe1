// The whole-list downloads of financial master data: the banks (gated by the cloud's bank-list
// version), the site's accounts and the management accounts of the transaction kinds.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Each asks its list with an empty packet (logged) inside one transaction; a reply the cloud did
// not accept changes nothing, and any error rolls back and goes to the error log. `dmp` must
// outlive each step.
//
// Only when EMPRESA's red_cd_vrs_banco differs from red_cd_vrs_banco_local: "BANCO"/"CONSULTAR",
// the banks whose code BANCO lacks inserted (a stored bank is never changed nor deleted), then
// red_cd_vrs_banco_local set to the version read, by an update of that one column.
Step AtualizaBanco(service::Tdmp& dmp);
// "CONTA"/"CONSULTAR_CONTA_PDV": a new account inserted, a stored one updated when its
// con_ds_md5 differs; when the list is not empty, the accounts it does not name are deleted.
Step AtualizaConta(service::Tdmp& dmp);
// "PLANO_CONTA_TRANSACAO"/"CONSULTAR": a new row inserted, a stored one updated when its
// management account, pct_fl_tipo, pct_ds_tipo or pct_cd_tipo differs; nothing is deleted.
Step AtualizaPlanoContaTransacao(service::Tdmp& dmp);

}  // namespace talvery::sync
