// AtualizarPrazoPrecoEspecial: one payment term's special prices (DESCONTOS) refreshed from the
// cloud's list of them.
#pragma once

#include <string_view>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// Opens `jcdsPrazoPrecoEspecial` ("TALVERY_PDV"/"PRAZO_PRECO_ESPECIAL_CONSULTAR") with the
// integer parameter pra_cd_prazo, the cloud identifier of the term whose local code is
// `pCodPra`. Only once the cloud accepted the call and its rows were read, every DESCONTOS row
// of the term is deleted and each row of the reply inserted under the local codes of its
// customer, group, term and product ("00000", "000", "000", "00000" for none), DES_FL_PRODUTO
// "S" when it names a product, a group the site lacks added to GRUPOS first. Values are bound.
// No transaction: any error goes to dmp.logErroRetorno and the rows written before it stay.
// Always true. No step of the cycle runs it.
bool AtualizarPrazoPrecoEspecial(service::Tdmp& dmp,
                                 cloud::TJsonClientDataSet& jcdsPrazoPrecoEspecial,
                                 std::string_view pCodPra);

}  // namespace talvery::sync
