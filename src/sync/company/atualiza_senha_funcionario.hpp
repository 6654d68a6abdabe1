// The upload of the passwords changed at the tills: each pending employee row sent alone and
// marked sent only once the cloud accepted it.
#pragma once

#include <cstdint>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The cycle's step over `dmp`, which must outlive it: every active employee (INATIVO neither
// null nor "S") whose FUN_DS_INTEGRACAOWEB is "N" goes to "TALVERY_PDV" /
// "ATUALIZA_SENHA_FUNCIONARIO" as {"FUP_CD_FUNCIONARIO", "FUP_DS_SENHA",
// "FUN_DT_EXPIRA_SENHA"}, logged with the password masked. Errors reach the cycle's handler.
Step AtualizaSenhaFuncionario(service::Tdmp& dmp);

}  // namespace talvery::sync
