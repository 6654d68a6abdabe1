// produto_consultar_item: one product of the change-detection walk with its nine child lists,
// the local corrections of the downloaded record, and the stock of a changed product corrected
// by the local sales the cloud has not received yet.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/referencias.hpp"

namespace talvery::sync {

// The whole record in one read-committed transaction begun before the first cloud call; an
// error rolls it back and goes to the main data module's error log (the progressive-commission
// lookup's errors excepted: they leave the commission as it was). `dmp` must outlive the step.
DownloadStep produto_consultar_item(service::Tdmp& dmp);

// What names a product by its code: the rows its download writes again and those that move with a
// new code (TrocaCodigo).
const Referencias& ReferenciasDoCodigoDoProduto();

}  // namespace talvery::sync
