// The composition root of talvery-sync: the entity classes of every domain, the data modules,
// the self-update, the steps and the host's collaborators, and the mode the command line picks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/cloud/json_connection.hpp"
#include "framework/persistence/registry.hpp"
#include "service/data_modules/dm_local.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/dm_principal.hpp"
#include "service/host/fila_principal.hpp"
#include "service/host/modos.hpp"
#include "service/host/servico_thread.hpp"
#include "service/install_settings.hpp"
#include "service/integration/depara.hpp"
#include "service/update/self_update.hpp"

namespace talvery::app {

// Installation settings of the cloud addresses; when absent the client's defaults stay.
inline constexpr std::string_view kChaveServidorProducao = "cloud_production_url";
inline constexpr std::string_view kChaveServidorHomologacao = "cloud_staging_url";
inline constexpr std::string_view kChaveServidorFallback = "cloud_fallback_url";
// Installation setting of the salt the fueling integrity digests are made with; the site's
// other programs write those digests with the same text.
inline constexpr std::string_view kChaveSalIntegridadeAbastecimento = "fueling_integrity_salt";
// Installation setting of the page that echoes the caller's public IPv4 address (the device
// inventory records it); when absent, utils::kEnderecoEcoIpPadrao.
inline constexpr std::string_view kChaveEnderecoEcoIp = "public_ip_echo_url";
// Installation setting of the most one reply may bring, in MiB, received and inflated, for every
// client of the program (the cloud's, the watchdog's, the echo page's); when absent or not a
// whole number above 0, http::kDefaultReplyLimit.
inline constexpr std::string_view kChaveLimiteResposta = "reply_max_mib";
// Installation setting that lets the cloud calls go to an http address outside the local
// endpoint when it is kValorPermitirHttp: a local test of the remote mode against the stand-in.
inline constexpr std::string_view kChavePermitirHttp = "cloud_allow_http";
inline constexpr std::string_view kValorPermitirHttp = "1";

// The exit code of a start refused for the installation itself (its settings file, its
// connection list): EX_CONFIG, which systemd reports as a failure ("78/CONFIG") before the
// unit's restart. The cycle's own restart ends the process with 0.
inline constexpr int kSaidaInstalacaoRecusada = 78;

// One model domain's list of entity classes.
struct RegistroEntidades {
    std::string_view nome;  // the register function's name
    void (*registrar)(persistence::EntityRegistry&);
};

// Every domain's list, in the order start-up calls them; a new domain adds its line here.
std::span<const RegistroEntidades> registrosEntidades();
void registrarEntidades(persistence::EntityRegistry& registro);
// Every domain's rules of the rows the site still owns (sync::RegistraDoSite), which the downloads
// leave alone; start-up registers them before any cycle, and so does a test running steps.
void registrarRegrasDoSite();

class Aplicacao {
  public:
    // Everything below `raiz` (empty: the real folders). `fim` ends the process (tests record).
    // `modo` is the mode the command line picked: the configurator keeps its own log.
    // `contaServico` is the system account the installed service runs as; the files it reads
    // may be readable by that account's group.
    explicit Aplicacao(const std::filesystem::path& raiz,
                       service::ProcessEnd fim = service::ProcessEnd(),
                       service::host::ModoInicio modo = service::host::ModoInicio::servico,
                       std::string_view contaServico = service::kContaServico);
    ~Aplicacao();
    Aplicacao(const Aplicacao&) = delete;
    Aplicacao& operator=(const Aplicacao&) = delete;

    service::Tdmp& dmp() { return dmp_; }
    service::TwsTalvery::Tdm_depara& depara() { return depara_; }
    service::Tdm_web& dmWeb() { return dmWeb_; }
    service::Tdm_local& dmLocal() { return dmLocal_; }
    service::AtualizadorVersao& atualizador() { return atualizador_; }
    const service::InstallSettings& instalacao() const { return instalacao_; }
    const std::string& contaServico() const { return contaServico_; }
    service::host::ServicoColaboradores& colaboradores() { return c_; }
    service::host::FimCiclo& fimCiclo() { return fimCiclo_; }
    // The steady clock the hourly steps measure elapsed time on; tests replace it.
    service::host::SteadyClock& relogio() { return relogio_; }
    // The main thread's queue: the scheduler hands it the cycles, the cloud client's workers
    // the completions of asynchronous calls.
    service::host::FilaThreadPrincipal& filaPrincipal() { return filaPrincipal_; }

    // Why `modo` may not start on this installation, or nothing: the settings file refused,
    // unreadable or without the database password keys; for a mode that runs the cycle, also
    // the connection list refused (CarregarCaminhosDoServico).
    std::optional<std::string> recusaDoInicio(service::host::ModoInicio modo) const;

    // The service mode's cloud address and mode, from the settings file IP.INI.
    void lerConfiguracaoServico();
    // The watchdog's report of a stalled cycle, through a client of its own built from the
    // last copy the main thread published: the stalled cycle may be inside the main client.
    void reportarTravamento();

  private:
    void instalarSalIntegridade();
    // The reply limit of the settings, in bytes; a value that is not one is logged, once.
    std::size_t lerLimiteResposta();
    void ligarColaboradores();
    void ligarPassos();

    // Declared before the main data module so that it outlives the client's workers, which
    // the client joins when it goes.
    service::host::FilaThreadPrincipal filaPrincipal_;
    service::Tdmp dmp_;
    std::string contaServico_;
    // Why the settings file was not read; set while instalacao_ is read.
    std::optional<std::string> recusaInstalacao_;
    service::InstallSettings instalacao_;
    std::size_t limiteResposta_;
    service::TwsTalvery::Tdm_depara depara_;
    service::Tdm_web dmWeb_;
    service::Tdm_local dmLocal_;
    service::AtualizadorVersao atualizador_;
    cloud::CopiaCliente copiaCliente_;
    service::host::FimCiclo fimCiclo_;
    service::host::SteadyClock relogio_ = [] { return std::chrono::steady_clock::now(); };
    service::host::ServicoColaboradores c_;
    std::vector<std::jthread> monitores_;
};

// Runs the mode of the command line (not "--version" or "--help"); the exit code.
int executarModo(Aplicacao& app, const service::host::LinhaComando& linha);

}  // namespace talvery::app
