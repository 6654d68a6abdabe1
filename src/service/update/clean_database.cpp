// Clean-database backup download, restore script and its start.
#include "service/update/clean_database.hpp"

#include <fstream>
#include <system_error>

#include "core/text.hpp"
#include "service/error_class.hpp"
#include "service/update/download.hpp"
#include "service/update/executable_check.hpp"

namespace talvery::service {
namespace fs = std::filesystem;

namespace {

constexpr fs::perms kPermissoesScript = fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec;

// The downloaded backup is not the one the installation expects.
class HashBancoLimpoError : public DownloadRefusedError {
  public:
    using DownloadRefusedError::DownloadRefusedError;
};

// A text in single quotes for the shell, inner quotes closed, escaped and reopened.
std::string aspasShell(std::string_view s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

fs::path arquivoBancoLimpo(const Paths& paths) { return paths.instala() / kNomeBancoLimpo; }
fs::path scriptRestauracao(const Paths& paths) { return paths.instala() / kNomeScriptRestauracao; }

bool BaixarBancoLimpo(const Paths& paths, const UpdateSettings& settings,
                      const ReportarErro& logErroRetorno) {
    const fs::path destino = arquivoBancoLimpo(paths);
    const fs::path parcial = destino.string() + std::string(kSufixoParcial);
    try {
        fs::create_directories(paths.instala());
        fs::remove(destino);
        baixarArquivo(settings.urlBancoLimpo, parcial, settings.download);
        // pg_restore runs the file as the superuser: with a digest set, only that file.
        if (!settings.hashBancoLimpo.empty() &&
            digestArquivo(parcial) != text::lowerAscii(settings.hashBancoLimpo)) {
            throw HashBancoLimpoError("Falha ao baixar " + settings.urlBancoLimpo +
                                      ": o hash do arquivo baixado não confere");
        }
        fs::rename(parcial, destino);
        return true;
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove(parcial, ignored);
        if (logErroRetorno) logErroRetorno(NomeClasseErro(e) + "Erro: " + e.what());
        return false;
    }
}

std::string textoScriptRestauracao(const Paths& paths, const UpdateSettings& settings) {
    const std::string pgRestore = (settings.pgBinDir / "pg_restore").string();
    std::string t;
    t += "#!/bin/sh\n";
    t += "# criabanco.sh <servidor> <porta> <banco>: restores the clean database; the password\n";
    t += "# of the role postgres comes from PGPASSWORD in the environment.\n";
    t += "echo \"**     INICIANDO O BANCO DE DADOS   **\"\n";
    t += aspasShell(pgRestore) +
         " --host \"$1\" --port \"$2\" --dbname \"$3\" --username postgres " +
         aspasShell(arquivoBancoLimpo(paths).string()) + "\n";
    t += "status=$?\n";
    t += "echo \"***************************************\"\n";
    t += "exit $status\n";
    return t;
}

void CriarBatRestauracao(const Paths& paths, const UpdateSettings& settings) {
    const fs::path script = scriptRestauracao(paths);
    try {
        fs::create_directories(paths.instala());
        {
            std::ofstream out(script, std::ios::binary | std::ios::trunc);
            out << textoScriptRestauracao(paths, settings);
            if (!out.flush()) throw Error("Não foi possível gravar " + script.string());
        }
        fs::permissions(script, kPermissoesScript);
    } catch (const fs::filesystem_error& e) {
        throw Error(e.what());
    }
}

ProcessoFilho IniciarRestauracao(const Paths& paths, std::string_view servidor,
                                 std::string_view porta, std::string_view banco,
                                 std::string_view senha) {
    return iniciarProcesso({scriptRestauracao(paths).string(), std::string(servidor),
                            std::string(porta), std::string(banco)},
                           {{std::string(kVariavelSenhaPg), std::string(senha)}}, true);
}

}  // namespace talvery::service
