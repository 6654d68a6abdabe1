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
// whether to log; returns the reply text) and the error log.
struct PortaIntegracao {
    std::function<std::string(const std::string& rotina, const std::string& funcao,
                              const json::Value& dados, bool vlog)>
        EnviaPacote;
    std::function<void(const std::string& mensagem)> logErroRetorno;
};

// A role name lower-cased as the server folds unquoted names: only A to Z change.
std::string nomeRole(std::string_view usuario);

// Roles this service never creates, alters, grants to or locks, whatever the cloud lists:
// the installation's administrators and the names the server keeps for itself.
bool roleReservado(std::string_view nomeMinusculo);

// The whole synchronisation: the cloud's list plus `suporte` with the day password, every
// listed role created or altered and granted its rights, every other login role locked.
void SincronizarUsuariosBanco(db::Connection& Conect, const PortaIntegracao& porta,
                              const std::string& senhaDia);

// Creates or alters one role; a reserved or superuser role is left untouched.
void CriarAlterarUsuarioBanco(db::Connection& Conect, const TUsuarioBancoLocal& usuario);

// Stops the logins of one role; the role and its rights stay.
void BloquearUsuarioBanco(db::Connection& Conect, const std::string& usuario);

// Reports to the cloud whether the server's host rules hold a password-less method and, when
// they do, hands "auth_method pg_hba.conf invalido" to the error log.
void VerificarPgHbaTrust(db::Connection& Conect, const PortaIntegracao& porta);

}  // namespace talvery::service::roles
