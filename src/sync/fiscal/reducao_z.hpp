// The three operations that move the printers' fiscal days (Z reductions) between the site and
// the cloud: the upload of each pending day with its register file, its confirmation and the
// download of the days the site lacks. No step of the cycle runs them; a caller does.
#pragma once

#include <string_view>

#include "service/dm_principal.hpp"

namespace talvery::sync::fiscal {

// Logs "Enviando Reducao Z"; each pending day (cds_Sintegra60M) of a printer the cloud knows,
// in order: the records re-signed, the register file of that day and printer written below
// dmp.paths().tmp() and sent with the day and its analytic lines ("REDUCAO_INCLUIR_NOVO", the
// file in Base64 lines of 76 separated by CR LF, none after the last); marked sent once the
// cloud accepted it, while the day would still send that packet. A day without lines whose
// gross sales are not 0 waits; one whose packet cannot be built (its file included) or that
// the cloud refuses waits alone, logged and reported once. True when nothing was pending or one
// day was accepted. A lost connection or a server failure is not caught.
bool EnviaReducaoz(service::Tdmp& dmp);

// Marks the day ("DD/MM/YYYY" in the cycle's form) of the printer (IDECF) sent; true when a row
// changed.
bool ConfirmaReducaoExportado(service::Tdmp& dmp, std::string_view date, int id);

// The days the cloud holds that the site lacks, with their analytic lines, in one transaction:
// a day already recorded for its printer, or one of a printer unknown here (logged), is passed
// over. An error inside rolls everything back and goes to the error log; the first request's
// error reaches the caller.
void IncluirReducaoLocal(service::Tdmp& dmp);

}  // namespace talvery::sync::fiscal
