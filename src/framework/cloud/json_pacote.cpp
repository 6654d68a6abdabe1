// TPacoteJson: one packet call through the connection.
#include "framework/cloud/json_pacote.hpp"

namespace talvery::cloud {

bool TPacoteJson::Enviar(bool /*CursorOcupado*/) {
    if (JsonConnection == nullptr) throw Error(std::string(kMsgSemJsonConnection) + Name);
    return JsonConnection->Requisitar(Pacote, Rotina, Funcao, retorno, false, &retornoLido);
}

bool TPacoteJson::EnviarTratado() {
    if (JsonConnection == nullptr) throw Error(std::string(kMsgSemJsonConnection) + Name);
    return JsonConnection->Requisitar(Pacote, Rotina, Funcao, retorno, true, &retornoLido);
}

}  // namespace talvery::cloud
