// AtualizaCartoesPreco: the card-price table replaced whole from the cloud's list, then the
// history of card prices sent to the pumps purged of what no longer agrees with it.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Logs "AtualizaCartoesPreco", sends {"REGISTROS": n} to "TALVERY_PDV" /
// "CARTAO_PRECO_CONSULTAR" (n is 0 on a site with one database per till, else the local count)
// and, when the cloud accepted the call with a non-empty list, replaces cartao_preco with it in
// one transaction: each row given the local product code (empty when unknown) and, when known,
// the local term code, "T" and "V" for an empty transaction and price type. A refused reply
// keeps the table, as an empty list does. A failed write rolls back and goes to the error log.
// Then, whatever happened to the list, the history purge runs outside any transaction; its
// errors reach the caller. `dmp` must outlive the step.
Step AtualizaCartoesPreco(service::Tdmp& dmp);

}  // namespace talvery::sync
