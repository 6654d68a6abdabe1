// GetTurno: registers in the cloud every till that has activity but no cloud identifier yet
// ("CAIXA_INCLUIR"), and stores the identifier the cloud gives it. The uploads that name a till
// wait for that identifier.
#pragma once

#include <string_view>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The shift number the cloud knows a till's shift text by: its digits read as an integer, one
// more when above 4 ("4" is 4, "05" is 6, "T7" is 8). A text without a digit, or with more than
// an integer holds, throws ConversionError.
int CodigoTurno(std::string_view cai_ds_turno);

// For each till TCaixaDao::getCaixasParaIncluirWeb lists, in its order: the registration packet
// (logged), and the cai_cd_caixa of the reply read as a till stored with the listed employee
// through TCaixaDao::ConfirmaCaixaRegistrado. A listing that names no employee (none, or a code
// no employee row holds) is left out when the same till is also listed with one, goes up with
// the employee the till's own row holds, and never erases it. A reply
// the cloud did not accept, or one without an identifier above 0, registers nothing (logged):
// the till is offered again next cycle. Errors end the step and reach the caller; tills
// registered before keep their identifiers. `dmp` must outlive the step.
Step GetTurno(service::Tdmp& dmp);

}  // namespace talvery::sync
