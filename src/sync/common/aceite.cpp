// The acceptance rule of every upload.
#include "sync/common/aceite.hpp"

#include "framework/cloud/envelope.hpp"
#include "service/integration/envio_pacote.hpp"

namespace talvery::sync {

bool RespostaAceita(bool sucesso, std::string_view retorno) {
    return sucesso && (retorno.empty() || cloud::RetornoSucesso(retorno));
}

bool EnviaAceito(service::Tdmp& dmp, std::string_view rotina, std::string_view funcao,
                 json::Value pacote) {
    const bool sucesso = service::TwsTalvery::EnviaPacoteBoolean(dmp, rotina, funcao, pacote, true);
    return RespostaAceita(sucesso, dmp.pjDados.retorno);
}

}  // namespace talvery::sync
