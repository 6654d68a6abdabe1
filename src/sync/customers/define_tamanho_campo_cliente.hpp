// DefineTamanhoCampoCliente, the first step of the initial-configuration sequence: the
// customer-code width (TamanhoCodigoCliente) read from the declared length of
// clientes.cli_cod_a, which the price and payment-term loaders format "no customer" codes to.
#pragma once

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// While the width is neither 5 nor 6, logs "FormataTamanhoCampoCliente" and reads it on the
// connection the data access works on, the main data module's (0 when the column has no
// declared length or is missing).
// Database errors reach the caller. `dmp` must outlive the step.
Step DefineTamanhoCampoCliente(service::Tdmp& dmp);

// Forgets the width, so that the next database connected reads its own.
void EsqueceTamanhoCampoCliente() noexcept;

}  // namespace talvery::sync
