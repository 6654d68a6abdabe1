// The list requests of the tax-table steps.
#include "sync/fiscal/busca_lista.hpp"

#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::sync::fiscal {

std::optional<std::string> BuscaListaPacote(service::Tdmp& dmp, std::string_view rotina,
                                            std::string_view funcao) {
    json::Value vazio = json::Value::object();
    const bool enviado = service::TwsTalvery::EnviaPacoteBoolean(dmp, rotina, funcao, vazio, true);
    std::string retorno = dmp.pjDados.retorno;
    if (!enviado || ListaRecusada(retorno)) return std::nullopt;
    return retorno;
}

bool ListaRecusada(std::string_view retorno) {
    return cloud::Envelope::read(retorno).has_value() && !cloud::RetornoSucesso(retorno);
}

}  // namespace talvery::sync::fiscal
