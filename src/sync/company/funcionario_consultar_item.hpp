// The employee download: one employee of the change-detection walk with the discount of the
// role, the product groups bound to the role, the terminal links, fingerprints and payment
// terms, all in one local transaction.
#pragma once

#include <cstdint>
#include <string>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The walk's step for table FUN over `dmp`, which must outlive it. _DELETE deletes the
// employee's row only (links, groups, fingerprints and terms stay). _INSERT and _UPDATE ask
// "TALVERY_PDV" / "CONSULTAR_ITEM_PDV" with {"FUN_CD_FUNCIONARIO": id}; a role code above 0
// brings the role's discount and its groups (inserted when new, the role's unlisted ones
// deleted), then the terminal links follow the reply's terminals; a REST call that does not
// succeed leaves its rows as they are. Then the derived values (on _UPDATE a password a till
// changed and not yet sent keeps its stored value and expiry), the row, the fingerprints and
// the terms. Any error rolls everything back and goes to the error log.
DownloadStep funcionario_consultar_item(service::Tdmp& dmp);

// The employee's fingerprints (type 2) replaced by the reply's "BIOMETRIA".
void funcionario_biometria_atualizar(std::int32_t pFunCdFuncionario, const std::string& pacote);

// The employee's payment terms replaced by the reply's "PRAZO".
void funcionario_prazo_atualizar(std::int32_t pFunCdFuncionario, const std::string& pacote);

}  // namespace talvery::sync
