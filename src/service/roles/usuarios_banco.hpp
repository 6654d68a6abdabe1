// The local login roles brought in line with the cloud's list on every site login, and the
// check that the server's host rules never let anyone in without a password.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "platform/database/connection.hpp"
#include "service/roles/usuario_banco_local.hpp"

namespace talvery::service::roles {

inline constexpr std::string_view kRotinaPdv = "TALVERY_PDV";
inline constexpr std::string_view kFuncaoUsuarioLocal = "USUARIO_LOCAL";
inline constexpr std::string_view kFuncaoStatusTrust = "STATUS_TRUST";
inline constexpr std::string_view kUsuarioSuporte = "suporte";
inline constexpr std::string_view kMsgPgHbaTrust = "auth_method pg_hba.conf invalido";
// Appended to the server's date: the day's end at UTC-3 whatever the machine's time zone.
inline constexpr std::string_view kFimDoDia = "T23:59:59-03:00";
// Sessions a listed role may hold at once; a locked role holds none.
inline constexpr int kLimiteConexoes = 10;
inline constexpr int kLimiteConexoesBloqueado = 0;

// What the roles need from the integration core: the packet sending (routine, function, packet,
// whether to log; returns the reply text), the log and the error log.
struct PortaIntegracao {
    std::function<std::string(const std::string& rotina, const std::string& funcao,
                              const json::Value& dados, bool vlog)>
        EnviaPacote;
    std::function<void(const std::string& mensagem)> logRetorno;
    std::function<void(const std::string& mensagem)> logErroRetorno;
};

// Tables the listed roles only read: what they hold comes from the cloud, and the service acts
// on it (the program's row in `sistema_versao` names the build it installs).
inline constexpr std::string_view kTabelasSomenteLeitura[] = {"public.sistema_versao"};

// A role name lower-cased as the server folds unquoted names: only A to Z change.
std::string nomeRole(std::string_view usuario);

// Roles this service never creates, alters, grants to or locks, whatever the cloud lists:
// the installation's administrators and the names the server keeps for itself.
bool roleReservado(std::string_view nomeMinusculo);

// A name the server would not keep as written: one holding NUL (cut there on the way to the
// server) or another control character. Such an entry of the cloud's list is skipped.
bool nomeRoleComControle(std::string_view usuario);

// The whole synchronisation: the cloud's list plus `suporte` with the day password, every
// listed role created or altered and granted its rights, every other login role locked. An
// entry whose name holds a control character is skipped and logged (escaped); it counts as
// not listed.
void SincronizarUsuariosBanco(db::Connection& Conect, const PortaIntegracao& porta,
                              const std::string& senhaDia);

// Creates or alters one role; a reserved or superuser role, or a name with a control
// character, is left untouched.
void CriarAlterarUsuarioBanco(db::Connection& Conect, const TUsuarioBancoLocal& usuario);

// Stops the logins of one role; the role and its rights stay.
void BloquearUsuarioBanco(db::Connection& Conect, const std::string& usuario);

// Reports to the cloud whether the server's host rules hold a password-less method and, when
// they do, hands "auth_method pg_hba.conf invalido" to the error log.
void VerificarPgHbaTrust(db::Connection& Conect, const PortaIntegracao& porta);

}  // namespace talvery::service::roles
