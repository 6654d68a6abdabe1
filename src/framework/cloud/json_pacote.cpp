// TPacoteJson: one packet call through the connection.
#include "framework/cloud/json_pacote.hpp"

namespace talvery::cloud {

// Throws an error naming the component when no connection is set. Otherwise the connection fills
// the reply's text and parsed value in place, and its result becomes the reply's evaluation.
RetornoPacote TPacoteJson::enviar(bool tratado) {
    if (JsonConnection == nullptr) throw Error(std::string(kMsgSemJsonConnection) + Name);
    RetornoPacote retorno;
    retorno.sucesso = JsonConnection->Requisitar(Pacote, Rotina, Funcao, retorno.texto, tratado,
                                                 &retorno.lido);
    return retorno;
}

RetornoPacote TPacoteJson::Enviar(bool /*CursorOcupado*/) { return enviar(false); }

RetornoPacote TPacoteJson::EnviarTratado() { return enviar(true); }

}  // namespace talvery::cloud
