// The acceptance rule of every upload.
#include "sync/common/aceite.hpp"

#include <string>
#include <utility>

#include "framework/cloud/envelope.hpp"
#include "platform/http/request.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::sync {

bool RespostaAceita(bool sucesso, std::string_view retorno) {
    return cloud::RetornoAceito(sucesso, retorno);
}

namespace {

RespostaEnvio julgado(cloud::RetornoPacote enviado) {
    const bool aceito = RespostaAceita(enviado.sucesso, enviado.texto);
    return {aceito, RetornoNuvem(std::move(enviado.texto), std::move(enviado.lido))};
}

}  // namespace

RespostaEnvio EnviaAceito(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                          json::Value pacote) {
    return julgado(service::TwsTalvery::EnviaPacoteBoolean(dmp, rotina, funcao, pacote, true));
}

RespostaEnvio EnviaEntidadeAceita(service::Tdmp& dmp, std::string_view rotina,
                                  std::string_view funcao,
                                  const persistence::TGenericEntity& entidade) {
    std::string pacote;
    // Room for a usual member each, so that the text is not re-grown member by member.
    constexpr std::size_t kBytesPorMembro = 32;
    pacote.reserve(entidade.entityClass().properties().size() * kBytesPorMembro);
    json::ObjectWriter escrito(pacote);
    entidade.writeJson(escrito, false, false);
    escrito.finish();
    return julgado(service::TwsTalvery::EnviaTextoBoolean(dmp, rotina, funcao, std::move(pacote),
                                                          !escrito.wroteEmptyText()));
}

bool EnviaRestAceito(service::Tdmp& dmp, std::string_view recurso, const json::Value& corpo) {
    constexpr int kStatusOkMinimo = 200;
    constexpr int kStatusOkMaximo = 299;
    http::Response resposta;
    service::TwsTalvery::EnviarPacote(
        dmp,
        [&](http::Request& req) {
            req.method = http::Method::Post;
            req.resource = std::string(recurso);
            req.setBody(json::write(corpo), "application/json");
        },
        [&](const http::Response& r) { resposta = r; });
    const bool sucesso = resposta.status >= kStatusOkMinimo && resposta.status <= kStatusOkMaximo;
    return RespostaAceita(sucesso, resposta.content);
}

persistence::SqlParam ChaveLida(const db::Result& linhas, int row, std::string_view coluna) {
    const int c = linhas.column(coluna);
    if (linhas.isNull(row, c)) return persistence::SqlParam();
    return persistence::SqlParam(std::string(linhas.getView(row, c)));
}

std::size_t EnviaLinhasLidas(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                             const LinhasLidas& lidas, std::string_view marca,
                             std::string_view chave) {
    return EnviaLinhasQry(dmp, rotina, funcao, lidas.linhas(),
                          [&](const db::Result& linhas, int row) {
                              ConfirmaComoLido(dmp, marca, {ChaveLida(linhas, row, chave)},
                                               lidas, row);
                          });
}

}  // namespace talvery::sync
