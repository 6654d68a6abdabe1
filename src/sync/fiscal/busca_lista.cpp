// The list requests of the tax-table steps.
#include "sync/fiscal/busca_lista.hpp"

#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "platform/http/request.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::sync::fiscal {

namespace {

constexpr int kStatusOkMinimo = 200;
constexpr int kStatusOkMaximo = 299;

}  // namespace

std::optional<std::string> BuscaListaPacote(service::Tdmp& dmp, std::string_view rotina,
                                            std::string_view funcao) {
    json::Value vazio = json::Value::object();
    const bool enviado = service::TwsTalvery::EnviaPacoteBoolean(dmp, rotina, funcao, vazio, true);
    std::string retorno = dmp.pjDados.retorno;
    if (!enviado || ListaRecusada(retorno)) return std::nullopt;
    return retorno;
}

std::string BuscaRest(service::Tdmp& dmp, std::string_view recurso,
                      std::initializer_list<std::pair<std::string_view, std::string>> segmentos) {
    std::string retorno;
    service::TwsTalvery::EnviarPacote(
        dmp,
        [&](http::Request& req) {
            req.method = http::Method::Get;
            req.resource = std::string(recurso);
            for (const auto& [nome, valor] : segmentos) {
                req.addParam(http::ParamKind::UrlSegment, std::string(nome), valor);
            }
        },
        [&](const http::Response& resp) {
            if (resp.status >= kStatusOkMinimo && resp.status <= kStatusOkMaximo) {
                retorno = resp.content;
            }
        });
    return retorno;
}

bool ListaRecusada(std::string_view retorno) {
    return cloud::Envelope::read(retorno).has_value() && !cloud::RetornoSucesso(retorno);
}

}  // namespace talvery::sync::fiscal
