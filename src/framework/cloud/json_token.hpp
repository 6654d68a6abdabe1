// The installation's login claims, the access token they are exchanged for, and the local
// time-zone offset text the claims carry.
#pragma once

#include <chrono>
#include <string>

namespace talvery::cloud {

using TimePoint = std::chrono::system_clock::time_point;

// A token is given up this long before the server would let it expire.
inline constexpr std::chrono::seconds kRenewBeforeExpiry{30};

class TAccessToken {
  public:
    void SetAccessToken(std::string text) { FAccessToken = std::move(text); }
    // Stores the seconds and sets the validity limit to `now` plus the seconds less 30 s;
    // 30 or less gives a limit already past.
    void SetExpiresIn(int seconds, TimePoint now);

    int ExpiresIn() const { return FExpiresIn; }
    // The cleared record has the earliest limit, so it always counts as expired.
    TimePoint ValidoAte() const { return FValidoAte; }
    const std::string& AccessToken() const { return FAccessToken; }

  private:
    int FExpiresIn = 0;
    TimePoint FValidoAte{};
    std::string FAccessToken;
};

// The claims the cloud knows this installation by. Owned by the connection; the numbers
// start at 0, the texts empty, `depuracao` false, no access token.
class TJsonToken {
  public:
    int usuario = 0;
    int unidade_negocio = 0;
    int rede = 0;
    int perfil = 0;
    std::string origemAuditoria;
    bool depuracao = false;   // sent as the log flag
    int servidor_perfil = 0;  // header "servidorPerfil", never in the claims text
    std::string timezone_offset;
    int db = 0;  // header "db", never in the claims text
    int maquina = 0;
    TAccessToken access_token;
    std::string refresh_token;

    // The claims text: a compact JSON object, members in a fixed order, each left out when
    // unset except the log flag.
    std::string ToString() const;
};

// The local offset from UTC in minutes east, in force at `when`.
int MinutosUtc(TimePoint when);
// A sign, then two digits of hours and two of minutes: 180 minutes west gives "-0300".
std::string FormatarTimezoneOffset(int minutosLeste);

}  // namespace talvery::cloud
