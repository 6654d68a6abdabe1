// The one rule that says whether the cloud accepted a call, and the plain send judged by it
// (the upload engine's and the requests that ask a list with an empty packet).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "service/dm_principal.hpp"
#include "sync/common/retorno_nuvem.hpp"

namespace talvery::sync {

// Accepted: the client reported success and the reply is the cloud's JSON object whose RET,
// where present, is 0, or the reply is empty (a routine that answers with no body). A 2xx whose
// body is not JSON (an error page of a proxy) leaves the cloud's answer unknown: not accepted.
bool RespostaAceita(bool sucesso, std::string_view retorno);

// One upload's send as its caller gets it back: the verdict of RespostaAceita and the reply of
// that send, a refused one's too (its message is what a step logs).
struct RespostaEnvio {
    bool aceito = false;
    RetornoNuvem retorno{std::string()};
    // The cloud refused the packet (its envelope's RET above 0), with what it said: under the
    // upload engine the rows it carried wait alone. A failure of the server or of the connection
    // is no refusal: it has gone to the error log as any error does.
    std::optional<std::string> recusa = {};

    explicit operator bool() const noexcept { return aceito; }
};

// Sends the packet as one routine/function call, packet and reply logged with credentials
// masked (EnviaPacoteBoolean), and judges the reply by RespostaAceita. Transport errors
// propagate; an error reply has already gone to the client's error event.
RespostaEnvio EnviaAceito(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                          json::Value pacote);

}  // namespace talvery::sync
