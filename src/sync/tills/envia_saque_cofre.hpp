// EnviaSaqueCofre: the till program's withdrawals to the safe, each sent as a transfer between
// the one account configured for them and its destination ("CONTA_MOVIMENTO", "TRANSFERENCIA").
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// Logs "Envia Saque Cofre". Without exactly one origin account (transfers of withdrawals on, a
// destination above 0) logs which case it is and sends nothing. Otherwise sends every
// withdrawal of a value above 0 not yet sent, one packet each, and marks it sent once the
// cloud accepted it. A document number that is no integer throws ConversionError; errors
// reach the caller and withdrawals marked before stay marked. `dmp` must outlive the step.
Step EnviaSaqueCofre(service::Tdmp& dmp);

}  // namespace talvery::sync
