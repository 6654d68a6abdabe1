// The fleet-card partner's product codes kept in step at login: each product's code from the
// company reply, translated, written into its produto_integracao row.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The cloud's product-kind number as stored at the site: 0..17 by the partner's table, above
// 17 unchanged, a negative number as 0 (not stored).
int CodigoTicketlog(int numeroNuvem);

// The login step over the company reply's "TICKETLOG_PRODUTO" list. A code is written only
// where the product has a produto_integracao row holding another code; the first error ends
// the list and is logged ("erro AtualizarCodigoTickeLog: "), never raised. `dmp` must outlive
// it.
LoginStep AtualizarCodigoTickeLog(service::Tdmp& dmp);

}  // namespace talvery::sync
