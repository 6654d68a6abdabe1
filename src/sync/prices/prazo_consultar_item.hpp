// prazo_consultar_item: one payment term of the change-detection walk downloaded, updated or
// removed with its six kinds of child row, and the term's own price table, in one transaction.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

// The walk's step for table PRA over `dmp`, which must outlive it. _DELETE removes the stored
// term's schedules, special prices, customer links, product-group links, instalment plans and
// administrator links, then the term (its price table stays; nothing when the term is not
// stored). _INSERT and _UPDATE ask "PRAZO" / "CONSULTAR_ITEM" with {"PRA_CD_PRAZO": id}, write
// the term and its children from the reply (_INSERT without clearing anything first, _UPDATE
// replacing all but the customer links) and, when the term names a price table, ask
// "PRAZO_TABELA_PRECO" / "CONSULTAR_ITEM" and insert or update it. Any error rolls everything
// back and goes to the error log; a reply without a term writes nothing.
DownloadStep prazo_consultar_item(service::Tdmp& dmp);

// What names a payment term by its code: the rows its download writes again and those that move
// with a new code (TrocaCodigo).
const Referencias& ReferenciasDoCodigoDoPrazo();

}  // namespace talvery::sync
