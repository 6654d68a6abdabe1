// The loyalty payment-term mapping of every cycle: integracao_prazo rebuilt from the cloud's
// loyalty programmes, one row per programme item.
#pragma once

#include "service/dm_principal.hpp"
#include "service/integration/depara.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// The cycle's step PrazoFidelidade over `dmp` and the de-para module's programme datasets
// (both must outlive it): GET "PRAZO_FIDELIDADE", then for each programme GET
// "PRAZO_FIDELIDADE/{id}" with its items in "ITENS". Only once the list and every programme
// arrived are the rows with a positive item identifier deleted and the items written, all in
// one transaction: a failed or refused reply leaves the previous mapping whole, and an empty
// list that arrived empties it. Errors pass to the caller after the rollback.
Step PrazoFidelidade(service::Tdmp& dmp, service::TwsTalvery::Tdm_depara& depara);

}  // namespace talvery::sync
