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

// For each till TCaixaDao::sqlCaixasParaIncluirWeb lists, once however many of its activities
// list it: the registration packet (logged), and the cai_cd_caixa of the reply read as a till,
// stored with the employee its listing named. A listing that names no employee (none, or a code
// no employee row holds) goes up only when the till has no other, under the employee the till's
// own row holds, and never erases it. A reply the cloud did not accept, or one without an
// identifier above 0 (logged), registers nothing: the till is offered again next cycle. A till
// whose packet does not build (a shift without a digit) waits alone while the others go. A till
// changed on its way keeps the identifier. `dmp` must outlive the step.
Step GetTurno(service::Tdmp& dmp);

}  // namespace talvery::sync
