// Login claims text, access-token validity and the time-zone offset text.
#include "framework/cloud/json_token.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "json/json.hpp"

namespace talvery::cloud {

namespace {

// Turns login claims into JSON text, works out when an access token stops counting as valid, and
// renders a UTC offset as text. The two offset functions share minutes east of UTC as their unit,
// so the result of one can be passed straight to the other.
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;
constexpr std::string_view kFlagYes = "S";
constexpr std::string_view kFlagNo = "N";

}  // namespace

void TAccessToken::SetExpiresIn(int seconds, TimePoint now) {
    FExpiresIn = seconds;
    // With 3600 seconds the limit falls 3570 seconds after `now`.
    FValidoAte = now + std::chrono::seconds(seconds) - kRenewBeforeExpiry;
}

std::string TJsonToken::ToString() const {
    json::Value claims = json::Value::object();
    if (usuario != 0) claims.add("TOK_CD_USUARIO", json::Value::number(std::int64_t{usuario}));
    if (unidade_negocio != 0) {
        claims.add("TOK_CD_UNIDADE_NEGOCIO", json::Value::number(std::int64_t{unidade_negocio}));
    }
    if (!timezone_offset.empty()) {
        claims.add("TOK_DS_TIMEZONE_OFFSET", json::Value::string(timezone_offset));
    }
    if (rede != 0) claims.add("TOK_CD_REDE", json::Value::number(std::int64_t{rede}));
    if (perfil != 0) claims.add("TOK_CD_PERFIL", json::Value::number(std::int64_t{perfil}));
    // Added without a condition, so a record with nothing set still gives {"TOK_FL_LOG":"N"}.
    claims.add("TOK_FL_LOG", json::Value::string(std::string(depuracao ? kFlagYes : kFlagNo)));
    if (maquina != 0) claims.add("TOK_CD_MAQUINA", json::Value::number(std::int64_t{maquina}));
    if (!origemAuditoria.empty()) {
        claims.add("ORIGEM_AUDITORIA", json::Value::string(origemAuditoria));
    }
    if (!refresh_token.empty()) {
        claims.add("TOK_DS_REFRESH_TOKEN", json::Value::string(refresh_token));
    }
    return json::write(claims);
}

int MinutosUtc(TimePoint when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // A time that cannot be converted counts as offset 0, which formats as "+0000".
    if (localtime_r(&t, &local) == nullptr) return 0;
    // tm_gmtoff is in seconds east of UTC, with daylight saving included: -10800 gives -180.
    return static_cast<int>(local.tm_gmtoff / kSecondsPerMinute);
}

std::string FormatarTimezoneOffset(int minutosLeste) {
    // Dropping the sign first keeps both quotient and remainder non-negative: -210 becomes 210,
    // then 3 and 30, giving "-0330".
    const int total = std::abs(minutosLeste);
    char text[16];
    std::snprintf(text, sizeof text, "%c%.2d%.2d", minutosLeste >= 0 ? '+' : '-',
                  total / kMinutesPerHour, total % kMinutesPerHour);
    return text;
}

}  // namespace talvery::cloud
