// The clean-database backup of the configurator's "Novo banco": its download and the restore of
// it into a new database. The configurator runs as root, so the backup lives in root's own
// folder and pg_restore is started by its argument list, with no script in between.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "service/paths.hpp"
#include "service/update/self_update.hpp"
#include "service/update/spawn.hpp"

namespace talvery::service {

inline constexpr std::string_view kNomeBancoLimpo = "banco_limpo.backup";
inline constexpr std::string_view kVariavelSenhaPg = "PGPASSWORD";

std::filesystem::path arquivoBancoLimpo(const Paths& paths);

// Downloads the backup into instala()/banco_limpo.backup through a ".part" file renamed at the
// end, so that a failed download never leaves a file that looks whole: https only, capped, and
// when the settings give its SHA-256, only a file with that digest. instala() is made for this
// process's user alone (0700) and refused when it is a link or another user's; the files in it
// are made new, never opened through a link. An error (an error status and a refusal included)
// goes to `logErroRetorno`; the result says whether the file is there.
bool BaixarBancoLimpo(const Paths& paths, const UpdateSettings& settings,
                      const ReportarErro& logErroRetorno);

// The command that restores the clean backup into `banco` as the role postgres: pg_restore of
// the settings' pg_bin_dir, each value one argument, the database named as a connection
// string so that no character of its name is read as another option.
std::vector<std::string> argumentosRestauracao(const Paths& paths, const UpdateSettings& settings,
                                               std::string_view servidor, std::string_view porta,
                                               std::string_view banco);

// Starts that command with the password only in the child's PGPASSWORD; does not wait.
ProcessoFilho IniciarRestauracao(const Paths& paths, const UpdateSettings& settings,
                                 std::string_view servidor, std::string_view porta,
                                 std::string_view banco, std::string_view senha);

}  // namespace talvery::service
