// The two fixed sequences of the cycle: the initial configuration (empty local tables filled,
// local numbering aligned with the cloud's) and the master data (every downloadable table walked).
#pragma once

#include "service/dm_principal.hpp"
#include "service/integration/depara.hpp"
#include "service/steps/steps.hpp"

namespace talvery::service::TwsTalvery {

// On a PostgreSQL line only: the 26 initial-configuration steps in their order. Nothing caught.
void ConfiguracoesIniciais(Tdmp& dmp, const sync::Steps& steps);

// Logs "Atualiza Cadastros", reads the company record, then walks the tables, with the price,
// card-price and driver steps and the customers' incremental walk in the middle. Nothing caught.
void BuscaDeParaTabelas(Tdmp& dmp, const sync::Steps& steps, Tdm_depara& depara);

// Puts both sequences into `steps`, bound to `steps` itself, `dmp` and `depara`: none of the
// three may move or end while the entries can still run.
void instalarSequencias(sync::Steps& steps, Tdmp& dmp, Tdm_depara& depara);

}  // namespace talvery::service::TwsTalvery
