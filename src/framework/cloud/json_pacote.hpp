// TPacoteJson: the usual way to send one packet: set the routine, the function and the
// packet, call Enviar, which returns the reply of that call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/cloud/json_connection.hpp"

namespace talvery::cloud {

inline constexpr std::string_view kMsgSemJsonConnection =
    "Nenhum JsonConnection foi especificado para o componente ";

// What one packet call gave back. The reply belongs to its call alone: no component keeps it,
// so nothing can read an earlier call's reply as its own.
struct RetornoPacote {
    bool sucesso = false;  // the reply's evaluation
    std::string texto;     // the reply text; empty when there is none
    // That text as the client parsed it on arrival; nullopt when it was not JSON.
    std::optional<json::Value> lido;

    explicit operator bool() const noexcept { return sucesso; }
};

class TPacoteJson {
  public:
    explicit TPacoteJson(std::string Name = {}) : Name(std::move(Name)) {}

    std::string Name;                           // the component's name, for the messages
    TJsonConnection* JsonConnection = nullptr;  // carries the call; not owned
    std::string Pacote;
    std::string Rotina;
    std::string Funcao;

    // Posts the cleaned packet to "{rotina}/{funcao}" through the connection and returns the
    // reply with its evaluation. `CursorOcupado` changes nothing (there is no cursor here).
    RetornoPacote Enviar(bool CursorOcupado = true);
    // Enviar for a packet its sender wrote from a value without empty texts
    // (PacoteSemTextoVazio): the clean-up would give it back unchanged, so it is not read again.
    RetornoPacote EnviarTratado();

  private:
    RetornoPacote enviar(bool tratado);
};

}  // namespace talvery::cloud
