// The registration of a new piece of forecourt equipment (concentrator, tank gauge): its row
// sent, the cloud's identifier read from the reply through the equipment's dataset.
#pragma once

#include <string_view>

#include "framework/cloud/dataset/json_client_dataset.hpp"
#include "json/json.hpp"
#include "service/dm_principal.hpp"

namespace talvery::sync {

// Sends `pacote` to "{rotina}/{funcao}" (packet and reply logged, credentials masked), loads an
// accepted reply into `dataset` and returns the current row's `campo`. 0 when the cloud did not
// accept the call or its reply names no identifier: the caller then registers nothing.
int RegistraEquipamento(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                        json::Value pacote, cloud::TJsonClientDataSet& dataset,
                        std::string_view campo);

}  // namespace talvery::sync
