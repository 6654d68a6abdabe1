// The list requests of the tax-table steps.
#include "sync/fiscal/busca_lista.hpp"

#include <utility>

#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::sync::fiscal {

// Requests a whole list and filters the reply through ListaRecusada, so a refusal reaches the
// caller as nullopt, distinct from an empty list.
std::optional<std::string> BuscaListaPacote(service::Tdmp& dmp, std::string_view rotina,
                                            std::string_view funcao) {
    json::Value vazio = json::Value::object();
    cloud::RetornoPacote retorno =
        service::TwsTalvery::EnviaPacoteBoolean(dmp, rotina, funcao, vazio, true);
    if (!retorno || ListaRecusada(retorno.texto)) return std::nullopt;
    return std::move(retorno.texto);
}

// Text that Envelope::read cannot read gives false at once, without RetornoSucesso being asked.
bool ListaRecusada(std::string_view retorno) {
    return cloud::Envelope::read(retorno).has_value() && !cloud::RetornoSucesso(retorno);
}

}  // namespace talvery::sync::fiscal
