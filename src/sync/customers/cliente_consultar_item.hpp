// cliente_consultar_item, the customer download: one customer of the cloud brought in line with
// the site, its record and its eleven child lists written in one local transaction, so that no
// half-written customer ever reaches the tills.
#pragma once

#include "service/data_modules/dm_web.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

// The table the log names when a reply holds no customer.
inline constexpr std::string_view kTabelaClientes = "CLIENTES";

// The step the customer comparison calls for every customer that is new, changed or removed in
// the cloud. _INSERT and _UPDATE fetch the record through web.jcdsCliente before the
// transaction and log the reply; a failure from the fetch to the last child rolls back; a
// customer the site refuses or cannot load is left out (DeixaDeForaRecusado), any other failure
// goes to dmp.logErroRetorno. A record whose local code another cloud customer's row holds
// writes nothing and is logged with both identifiers and the code, unless the walk lists that
// customer with a new digest (two customers exchanging codes): it then leaves the code first.
// _DELETE removes the customer's term links and its row in a transaction of its own; when the
// database refuses, the customer is left inactive ("N") and nothing is logged or reported. Its
// result is whether the customer was written or removed. `dmp` and `web` must outlive the step.
DownloadStep cliente_consultar_item(service::Tdmp& dmp, service::Tdm_web& web);

// What names a customer by its code: the rows its download writes again and those that move with a
// new code (TrocaCodigo).
const Referencias& ReferenciasDoCodigoDoCliente();

}  // namespace talvery::sync
