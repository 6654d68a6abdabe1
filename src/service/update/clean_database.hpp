// The clean-database backup of the configurator's "Novo banco": its download, the restore
// script, and starting that script for a new database.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "service/paths.hpp"
#include "service/update/self_update.hpp"
#include "service/update/spawn.hpp"

namespace talvery::service {

inline constexpr std::string_view kNomeBancoLimpo = "banco_limpo.backup";
inline constexpr std::string_view kNomeScriptRestauracao = "criabanco.sh";
inline constexpr std::string_view kVariavelSenhaPg = "PGPASSWORD";

std::filesystem::path arquivoBancoLimpo(const Paths& paths);
std::filesystem::path scriptRestauracao(const Paths& paths);

// Downloads the backup into instala()/banco_limpo.backup through a ".part" file renamed at the
// end, so that a failed download never leaves a file that looks whole: https only, capped, and
// when the settings give its SHA-256, only a file with that digest. An error (an error status
// and a refusal included) goes to `logErroRetorno`; the result says whether the file is there.
bool BaixarBancoLimpo(const Paths& paths, const UpdateSettings& settings,
                      const ReportarErro& logErroRetorno);

// The text of the restore script: `criabanco.sh <host> <port> <database>` runs pg_restore of
// the clean backup as the role postgres; the password comes from PGPASSWORD in its environment.
std::string textoScriptRestauracao(const Paths& paths, const UpdateSettings& settings);

// Writes instala()/criabanco.sh anew (mode 0755). Throws talvery::Error when it cannot.
void CriarBatRestauracao(const Paths& paths, const UpdateSettings& settings);

// Starts the script with the three values as three arguments (no shell reads them) and the
// password only in the child's PGPASSWORD; does not wait.
ProcessoFilho IniciarRestauracao(const Paths& paths, std::string_view servidor,
                                 std::string_view porta, std::string_view banco,
                                 std::string_view senha);

}  // namespace talvery::service
