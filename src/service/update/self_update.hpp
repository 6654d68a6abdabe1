// The service replacing its own executable when a newer build is published: the version check
// (local `sistema_versao` row first, the cloud's version query otherwise), the download, the
// verification and the atomic swap.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/cloud/json_pacote.hpp"
#include "service/dm_principal.hpp"
#include "service/install_settings.hpp"
#include "service/update/download.hpp"
#include "service/update/versoes_publicadas.hpp"

namespace talvery::service {

inline constexpr std::string_view kNomeExecutavel = "VintoraWebService.exe";
inline constexpr std::string_view kNomeExecutavelBackup = "VintoraWebService_BKP.exe";
inline constexpr std::string_view kSufixoParcial = ".part";
// The name of the processes that still run the replaced build once the swap is done.
inline constexpr std::string_view kProcessoBackup = kNomeExecutavelBackup;
inline constexpr std::string_view kMembroVersaoRemota = "VER_DS_VERSAO_VINTORA";
inline constexpr std::string_view kRotinaVersao = "VERSAO";
inline constexpr std::string_view kFuncaoVersao = "CONSULTAR";

// What `BuscarVersaoSistema` reads from the program's row.
enum class TipoVersao : std::uint8_t {
    Versao = 0,       // siv_ds_versao, text
    Link = 1,         // siv_ds_link, text
    Obrigatoria = 2,  // siv_bl_obrigatoria, Boolean
};

using ValorVersao = std::variant<std::string, bool>;

// Reports an error the way the main data module's error log does: outside the sales-only run
// it tells the cloud and ends the process.
using ReportarErro = std::function<void(const std::string& mensagem)>;

// The addresses the update downloads from (settings, no host fixed in the program) and how.
struct UpdateSettings {
    std::string urlExecutavelPadrao;  // used when the program's row has no link
    std::string urlBancoLimpo;        // ".../PDV/Extras/Postgres/banco_limpo.backup"
    // SHA-256 the clean-database backup must have (hexadecimal, any case); empty: not checked.
    std::string hashBancoLimpo;
    std::filesystem::path pgBinDir = "/usr/lib/postgresql/15/bin";  // where pg_restore lies
    OpcoesDownload download;  // both downloads: https only, capped
};

// The installation settings that hold them; a missing address stays empty (its download then
// fails and is reported), a missing folder keeps the default.
inline constexpr std::string_view kUrlExecutavelKey = "update_executable_url";
inline constexpr std::string_view kUrlBancoLimpoKey = "clean_database_url";
inline constexpr std::string_view kHashBancoLimpoKey = "clean_database_sha256";
inline constexpr std::string_view kPgBinDirKey = "pg_bin_dir";
// The largest file a download writes, in bytes (a whole number above 0; otherwise the default).
inline constexpr std::string_view kLimiteDownloadKey = "download_max_bytes";
// "1" lets the downloads take an http address on this machine, for a test against a local
// stand-in; any other value, or none, keeps them to https.
inline constexpr std::string_view kHttpLocalKey = "download_allow_loopback_http";

UpdateSettings updateSettings(const InstallSettings& settings);

// The files of one update below the installation's folders.
std::filesystem::path executavelInstalado(const Paths& paths);
std::filesystem::path executavelBackup(const Paths& paths);
std::filesystem::path executavelBaixado(const Paths& paths);
std::filesystem::path executavelParcial(const Paths& paths);

// The path this process was started from (/proc/self/exe).
std::filesystem::path executavelEmExecucao();

// First row of `sistema_versao` for `referencia` (bound parameter); false for Obrigatoria and
// the empty text otherwise when there is no row or the query fails.
ValorVersao BuscarVersaoSistema(db::Connection& Conect, std::string_view referencia,
                                TipoVersao tipo);
// The text of the Versao or Link kind.
std::string BuscarVersaoTexto(db::Connection& Conect, std::string_view referencia, TipoVersao tipo);
// The version, link and hash of the program's first row (a null column as the empty text);
// std::nullopt when there is no row or the query fails.
std::optional<VersaoPublicada> LinhaPrograma(db::Connection& Conect);

class AtualizadorVersao {
  public:
    AtualizadorVersao(Tdmp& dmp, cloud::TPacoteJson& pjDados, ReportarErro logErroRetorno,
                      UpdateSettings settings);

    // Replaceable in tests: the running program's path, and the ending of the processes that
    // run the replaced build (the main data module's ApagaProcessos by default).
    std::function<std::filesystem::path()> caminhoEmExecucao = executavelEmExecucao;
    std::function<void(std::string_view)> apagaProcessos;

    // True when a build newer than this one is published.
    bool VerificarAtualizacao();
    // Download, verification, swap, end of the old process; only for the row the cloud
    // published, as this service kept it.
    void AtualizarVersao();
    // Downloads the new executable from `link` (empty: the default address) into the TMP
    // folder, created 0700 when missing; false after a refusal or a reported error.
    bool BaixarNovaVersao(const std::string& link);
    // Puts the downloaded executable in place of the installed one; false after a reported error.
    bool TrocarExecutavel();
    // Reports an error when the running executable is not the installed path.
    void VerificarCaminhoExecutavel();

  private:
    // True when `linha` is what the cloud last published for this program; a row that is not
    // is logged once (until it changes) and refused.
    bool publicadaPelaNuvem(const std::optional<VersaoPublicada>& linha);
    // The reason the downloaded file may not be installed against the published `hash`, or the
    // empty text when it may.
    std::string motivoRecusa(const std::string& hash);

    Tdmp& dmp_;
    cloud::TPacoteJson& pjDados_;
    ReportarErro logErroRetorno_;
    UpdateSettings settings_;
};

}  // namespace talvery::service
