// The two ways the tax-table steps ask the cloud for a whole list, each saying whether the reply
// reported success, so that a refused or failed reply is never taken for an empty list.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "service/dm_principal.hpp"
#include "sync/common/baixa_registro.hpp"

namespace talvery::sync::fiscal {

// An empty packet to "{rotina}/{funcao}", logged with its reply (EnviaPacoteBoolean). The reply
// text, unless the client reported a failure or the cloud refused the call (nullopt: an error
// reply has already gone to the client's error event). A text that is no JSON is returned, for
// the list loader to refuse.
std::optional<std::string> BuscaListaPacote(service::Tdmp& dmp, std::string_view rotina,
                                            std::string_view funcao);

// The REST GET of the shared download pieces.
using sync::BuscaRest;

// True when the reply is the cloud's JSON object carrying a failure code: a refusal, which is no
// empty list. A text that is no JSON object is not a refusal: the list loader refuses it.
bool ListaRecusada(std::string_view retorno);

}  // namespace talvery::sync::fiscal
