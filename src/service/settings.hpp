// The settings file IP.INI (section SERVIDOR: the cloud address, remote or local mode, the server
// profile), read the way Windows reads profile files, anew at every read.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "service/paths.hpp"

namespace talvery::service {

class Tdmp;

inline constexpr std::string_view kSettingsFileName = "IP.INI";
inline constexpr std::string_view kSecaoServidor = "SERVIDOR";
inline constexpr std::string_view kChaveUrl = "URL";
inline constexpr std::string_view kChaveServico = "SERVICO";
inline constexpr std::string_view kChavePerfil = "PERFIL";
inline constexpr std::string_view kServicoPadrao = "REMOTO";
// "LOCAL" (as written) selects the local endpoint; any other value the remote cloud.
inline constexpr std::string_view kServicoLocal = "LOCAL";
inline constexpr int kPerfilPadrao = 104;

// conf()/IP.INI.
std::filesystem::path settingsFile(const Paths& paths);

// The value of `key` in `section` of a profile file: section and key names compared without
// regard to ASCII case, the first section and the first key of that name counting; blanks
// around names and values ignored and one pair of enclosing quotes removed from a value. A
// UTF-8 byte-order mark is skipped. std::nullopt when the file cannot be read or holds no such
// key (a present key with an empty value gives the empty text).
std::optional<std::string> lerValorIni(const std::filesystem::path& file, std::string_view section,
                                       std::string_view key);

// "URL", or `padrao` when the file or the key is missing.
std::string LerUrlServidor(const Paths& paths, std::string_view padrao);
// "SERVICO", default "REMOTO".
std::string LerTipoServico(const Paths& paths);
// "PERFIL" as an integer (default "104"; a value that is not a whole number gives 104); logs
// "Perfil Servidor:" + the number.
int LerPerfilServidor(Tdmp& dmp);

}  // namespace talvery::service
