// The acceptance rule of every upload.
#include "sync/common/aceite.hpp"

#include <string>
#include <utility>

#include "framework/cloud/envelope.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::sync {

bool RespostaAceita(bool sucesso, std::string_view retorno) {
    return cloud::RetornoAceito(sucesso, retorno);
}

namespace {

RespostaEnvio julgado(cloud::RetornoPacote enviado) {
    // The verdict is taken before the moves below, since they may leave the text of `enviado`
    // empty. `recusa` keeps its default here, so a caller of this path learns of a refusal through
    // `aceito` and the reply alone.
    const bool aceito = RespostaAceita(enviado.sucesso, enviado.texto);
    return {aceito, RetornoNuvem(std::move(enviado.texto), std::move(enviado.lido))};
}

}  // namespace

RespostaEnvio EnviaAceito(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                          json::Value pacote) {
    return julgado(service::TwsTalvery::EnviaPacoteBoolean(dmp, rotina, funcao, pacote, true));
}

}  // namespace talvery::sync
