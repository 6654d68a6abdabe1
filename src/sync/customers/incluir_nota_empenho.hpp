// IncluirNotaEmpenho: the cloud's commitment notes mirrored into nota_empenho, their customers
// into nota_empenho_cliente and their products into nota_empenho_Produto.
#pragma once

#include "service/data_modules/dm_web.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Table after table, each statement committed by itself: every cloud row updated by its key
// or inserted, then the local rows the cloud no longer lists deleted. A table whose request
// was refused or failed is left as it is (a refused reply is no list). Errors reach the cycle.
// `dmp` and `web` must outlive the step.
Step IncluirNotaEmpenho(service::Tdmp& dmp, service::Tdm_web& web);

}  // namespace talvery::sync
