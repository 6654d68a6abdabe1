// IncluirCartoes: the card receipts entered at a till as stand-alone entries go up one by one,
// each naming its administrator, till, customer and employee by the cloud's identifiers.
#pragma once

#include <cstdint>

#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

// On PostgreSQL only (an older database sends nothing): each stand-alone card not yet sent,
// with car_cd_administradora, car_cd_caixa, car_cd_cliente and car_cd_funcionario looked up by
// the card's local codes (0 for a code the site does not know), goes to "CARTAO" / "INCLUIR"; an
// accepted card is marked sent, a refused one stays pending. Errors reach the caller. `dmp` must
// outlive the step.
Step IncluirCartoes(service::Tdmp& dmp);
// That upload as the step runs it.
Envio EnvioDosCartoesAvulsos();
// The stand-alone card of code `controle` marked sent as its upload marks an accepted one, only
// while it is pending and builds the packet it would send now (PostgreSQL only). The cycle does
// not call it.
void ConfirmaCartoaoEnviado(service::Tdmp& dmp, std::int32_t controle);

}  // namespace talvery::sync
