// EnviarTrocaValores: each value exchange waiting for upload goes up with every record that
// carries its document, and is marked sent with the cloud's identifier once accepted.
#pragma once

#include "json/json.hpp"
#include "model/tills/transferencia_bancaria.hpp"
#include "model/tills/troca_valores.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The packet of one exchange: TROCA, then, for status "I", each of CHEQUE, CARTA_FRETE,
// CHEQUE_TROCO, CAIXA_MOVIMENTO, VALE_GERADO, VALE_UTILIZADO, CARTAO and TRANSFERENCIA that has
// a record. Letters carry their term's and customer's cloud identifiers, cards their
// administrator's; transfers (banks asked of the cloud) their terminal's cost centre, no local
// key and the description "TRANSF. TROCA VALORES - " with the origin account.
// `banco` gives a transfer's bank when it has none.
json::Value PacoteTrocaValores(service::Tdmp& dmp, const model::ConsultaBanco& banco,
                               const model::TTrocaValores& troca);

// For each exchange flagged "N" (one of status "I" waits while a voucher it generated or used is
// still to go up): logs "TROCA_VALORES - Incluir: " with the packet, sends it ("TALVERY_PDV" /
// "INCLUIR_TROCA_VALORES"), logs "TROCA_VALORES - Retorno: " with the reply, and for an
// accepted one stores the reply's trv_cd_troca_valores in trv_cd_idt with the flag "S", only
// while the exchange would still send what went up (else the identifier alone). A refused
// reply, or one without an identifier above 0 (logged), leaves the exchange "N", so the
// vouchers it generated stay; an exchange whose packet does not build waits alone. `dmp` must
// outlive the step.
Step EnviarTrocaValores(service::Tdmp& dmp);

}  // namespace talvery::sync
