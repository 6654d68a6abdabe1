// EnviarTrocaDePrecos: the price changes the site's own programs scheduled go up to the cloud,
// one cloud change per group of rows, and the rows of each group take the cloud's identifier.
#pragma once

#include <functional>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The local date and time, in days since 30/12/1899.
using RelogioPreco = std::function<double()>;

// Logs "Enviar Troca De Precos". The rows of preco_programado without a cloud identifier are
// grouped by date, time, kind, situation and shift (in the order they were recorded); each
// group whose products the site knows goes to "ALTERA_PRECO" / "INCLUIR" as one flat array: the
// change header (kind "A" sent as "P", the shift numbered as the cloud counts it, the event time
// from `agora`), then one line per product. The group's rows take the identifier only when the
// cloud accepted the call and named a change above 0; otherwise they go again next cycle.
// Errors reach the caller. `dmp` must outlive the step.
Step EnviarTrocaDePrecos(service::Tdmp& dmp, RelogioPreco agora);

}  // namespace talvery::sync
