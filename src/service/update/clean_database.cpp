// Clean-database backup download and the restore's start.
#include "service/update/clean_database.hpp"

#include <system_error>

#include "core/text.hpp"
#include "service/error_class.hpp"
#include "service/pasta_segura.hpp"
#include "service/update/download.hpp"
#include "service/update/executable_check.hpp"

namespace talvery::service {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPgRestore = "pg_restore";
constexpr std::string_view kUsuarioRestauracao = "postgres";

// The downloaded backup is not the one the installation expects.
class HashBancoLimpoError : public DownloadRefusedError {
  public:
    using DownloadRefusedError::DownloadRefusedError;
};

// A libpq connection string naming only the database: the name in single quotes, its
// backslashes and quotes escaped. pg_restore reads a --dbname holding "=" as a connection
// string, so a plain name with one would restore elsewhere than the database just created.
std::string conexaoDoBanco(std::string_view banco) {
    std::string out = "dbname='";
    for (char c : banco) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

}  // namespace

fs::path arquivoBancoLimpo(const Paths& paths) { return paths.instala() / kNomeBancoLimpo; }

bool BaixarBancoLimpo(const Paths& paths, const UpdateSettings& settings,
                      const ReportarErro& logErroRetorno) {
    const fs::path destino = arquivoBancoLimpo(paths);
    const fs::path parcial = destino.string() + std::string(kSufixoParcial);
    try {
        // pg_restore runs what lies here as the superuser: the folder is root's alone.
        abrirPastaPropria(paths.instala());
        fs::remove(destino);
        baixarArquivo(settings.urlBancoLimpo, parcial, settings.download);
        // With a digest set, only that file.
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

std::vector<std::string> argumentosRestauracao(const Paths& paths, const UpdateSettings& settings,
                                               std::string_view servidor, std::string_view porta,
                                               std::string_view banco) {
    return {(settings.pgBinDir / kPgRestore).string(),
            "--host=" + std::string(servidor),
            "--port=" + std::string(porta),
            "--dbname=" + conexaoDoBanco(banco),
            "--username=" + std::string(kUsuarioRestauracao),
            arquivoBancoLimpo(paths).string()};
}

ProcessoFilho IniciarRestauracao(const Paths& paths, const UpdateSettings& settings,
                                 std::string_view servidor, std::string_view porta,
                                 std::string_view banco, std::string_view senha) {
    return iniciarProcesso(argumentosRestauracao(paths, settings, servidor, porta, banco),
                           {{std::string(kVariavelSenhaPg), std::string(senha)}}, true);
}

}  // namespace talvery::service
