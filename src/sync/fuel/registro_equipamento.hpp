// The registration of a new piece of forecourt equipment (concentrator, tank gauge): the cloud's
// identifier read from the reply to its row through the equipment's dataset.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "service/dm_principal.hpp"
#include "sync/common/envio.hpp"

namespace talvery::sync {

// A registration's identifier (Envio::identificador): the accepted reply loaded into `dataset`,
// its current row's `campo`. A reply that is empty or names none logs `aviso` followed by the
// row's `colunaLocal` and gives 0: the row stays new for the next run.
std::function<std::int64_t(const RespostaEnvio&, const Linha&)> IdentificadorDoEquipamento(
    service::Tdmp& dmp, cloud::TJsonClientDataSet& dataset, std::string_view campo,
    std::string_view aviso, std::string_view colunaLocal);

}  // namespace talvery::sync
