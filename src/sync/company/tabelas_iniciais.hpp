// The empty-table bootstraps of the site's cities and SAT devices: each table is filled once from
// the cloud's whole list and asked for again once it holds a row only for a record it refused.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// While its table is empty (or owes records a refusal left out, Devidos), each asks its list
// with an empty packet (packet and reply logged, credentials masked) and inserts every element
// as received in one frame, record by record (PreencheVazia); a reply the cloud did not accept
// changes nothing, and any other error rolls back and goes to the error log.
// `dmp` must outlive each step.
//   AtualizarTabelaCidade   cidades          "CIDADE"/"COMBOBOX"
//   AtualizaSatEquipamento  sat_equipamento  "SAT_EQUIPAMENTO"/"CONSULTAR" (the devices keep
//                           the cloud's local key and identifier; their keys and activation
//                           codes never reach the log in clear)
Step AtualizarTabelaCidade(service::Tdmp& dmp);
Step AtualizaSatEquipamento(service::Tdmp& dmp);

}  // namespace talvery::sync
