// The cashback balances of the customers mirrored into DESCONTO_FIDELIDADE, for the tills.
#pragma once

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The cycle's step AtualizaSaldoDescontoIntegracao over the web module's jcdsDescontoFIdelidade
// ("ZIM_FORA" / "CONSULTAR_SALDO"; it must outlive the step), written through the data access's
// connection. Each balance of the reply is inserted under its cloud identifier, or, when that
// row exists, only its amount is updated. Balances missing from the reply stay; a refused reply
// changes nothing. A balance the site database refuses is left out on its own (see
// BaixaEmTransacao); `dmp` must outlive the step.
Step AtualizaSaldoDescontoIntegracao(service::Tdmp& dmp, cloud::TJsonClientDataSet& saldos);

}  // namespace talvery::sync
