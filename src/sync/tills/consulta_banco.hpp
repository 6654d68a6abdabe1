// The cloud's bank lookup: the identifier of a bank by its code, asked through the main data
// module's packet component (routine "BANCO", function "CONSULTAR").
#pragma once

#include <string>

#include "model/tills/banco.hpp"
#include "model/tills/transferencia_bancaria.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// Sends {"BAN_DS_CODIGO_BANCO": codigo} (logged) and reads the one bank of the reply: its
// ban_cd_banco, 0 when the reply holds no bank. One request per call, nothing cached. A reply
// that is not a JSON object or holds more than one bank, and a failed send, throw; an error
// reply of the cloud goes to the data module's error event on the way.
model::TBanco::Integer ConsultaCodigoBanco(service::Tdmp& dmp, const std::string& codigo);

// ConsultaCodigoBanco over `dmp`, in the form the transfer reads take; `dmp` must outlive it.
model::ConsultaBanco ConsultaBancoNuvem(service::Tdmp& dmp);

// The same, each code asked once for as long as the lookup lives: for one run of an upload,
// whose packets are built again for their marks and must name the banks they named.
model::ConsultaBanco ConsultaBancoDoEnvio(service::Tdmp& dmp);

}  // namespace talvery::sync
