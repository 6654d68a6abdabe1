// VerificaTabelaPrecoUnidadeNegocio: the stored price tables that the cloud no longer lists for
// this business unit removed with their lists.
#pragma once

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "service/steps/steps.hpp"

namespace talvery::sync {

// With no stored table, nothing is asked. Otherwise `jcdsProdutoTabela` (the de-para list of
// price tables) is opened with function "TABELA_PRECO_CONSULTAR" and packet {"REGISTROS":0},
// its reply logged; when the cloud accepted the call with a non-empty list, one transaction
// removes every stored table absent from it with its customers, terms and products, logging
// each. An empty list or a refused reply keeps every table. Errors roll back and go to the
// error log. `dmp` and `jcdsProdutoTabela` must outlive the step.
Step VerificaTabelaPrecoUnidadeNegocio(service::Tdmp& dmp,
                                       cloud::TJsonClientDataSet& jcdsProdutoTabela);

}  // namespace talvery::sync
