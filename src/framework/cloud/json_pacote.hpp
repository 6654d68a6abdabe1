// TPacoteJson: the usual way to send one packet: set the routine, the function and the
// packet, call Enviar, read the reply text from `retorno`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/cloud/json_connection.hpp"

namespace talvery::cloud {

inline constexpr std::string_view kMsgSemJsonConnection =
    "Nenhum JsonConnection foi especificado para o componente ";

class TPacoteJson {
  public:
    explicit TPacoteJson(std::string Name = {}) : Name(std::move(Name)) {}

    std::string Name;                           // the component's name, for the messages
    TJsonConnection* JsonConnection = nullptr;  // carries the call; not owned
    std::string Pacote;
    std::string Rotina;
    std::string Funcao;
    std::string retorno;  // the reply text of the last Enviar
    // That reply as the client parsed it; nullopt when it was not JSON.
    std::optional<json::Value> retornoLido;

    // Posts the cleaned packet to "{rotina}/{funcao}" through the connection; the result is
    // the reply's evaluation. `CursorOcupado` changes nothing (there is no cursor here).
    bool Enviar(bool CursorOcupado = true);
    // Enviar for a packet its sender wrote from a value without empty texts
    // (PacoteSemTextoVazio): the clean-up would give it back unchanged, so it is not read again.
    bool EnviarTratado();
};

}  // namespace talvery::cloud
