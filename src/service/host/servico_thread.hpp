// The scheduler (`TServicoThread`), the watchdog (`TServicoMonitoramento`), the cycle over the
// connection list (`Executa`) and the sales-only run (`IntegrarVendas`). What they call of the
// rest of the service comes in as ServicoColaboradores, so tests drive them with fakes.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "service/steps/steps.hpp"

namespace talvery::service::host {

using SteadyTime = std::chrono::steady_clock::time_point;
using SteadyClock = std::function<SteadyTime()>;
using Sleeper = std::function<void(std::chrono::milliseconds)>;

// Both polling threads check this often.
inline constexpr std::chrono::milliseconds kIntervaloVerificacao{100};
// Whole seconds that must be exceeded since the last cycle ended: before the first cycle,
// then against the remote cloud, then against the local endpoint.
inline constexpr std::chrono::seconds kIntervaloPrimeiroCiclo{1};
inline constexpr std::chrono::seconds kIntervaloRemoto{30};
inline constexpr std::chrono::seconds kIntervaloLocal{2};
// Cycles one process runs; the next due time cleans up and ends the process instead.
inline constexpr int kCiclosPorProcesso = 10;
// A cycle that has not ended after this long is taken as stalled.
inline constexpr std::chrono::minutes kTempoCicloTravado{20};
// Run cycles of the sales-only run a connection-list line starts.
inline constexpr int kCiclosVendasServico = 1000;
inline constexpr std::string_view kMarcaSomenteVendas = "SOMENTE_VENDAS";
// The sales-only run sends one sale per packet and each SAT document on its own.
inline constexpr int kPacoteVendasSomenteVendas = 1;
inline constexpr bool kEnvioIndividualSomenteVendas = true;

inline constexpr std::string_view kSqlErroVendasAtivo = "update empresa set unn_fl_erro = 'V' ";
inline constexpr std::string_view kSqlErroVendasFim = "update empresa set unn_fl_erro = 'S' ";

// `UltimoFimCiclo`: when the last cycle ended, on the steady clock. Written by the main thread,
// read by the polling threads; stored whole in one atomic.
class FimCiclo {
  public:
    explicit FimCiclo(SteadyClock relogio);
    void marcar() noexcept;
    SteadyTime valor() const noexcept;
    SteadyTime agora() const { return relogio_(); }

  private:
    SteadyClock relogio_;
    std::atomic<SteadyTime::rep> ticks_;
};

// Everything the cycle, the sales-only run and the two threads call outside themselves.
struct ServicoColaboradores {
    std::function<void(std::string_view)> logRetorno;
    std::function<std::vector<std::string>()> CarregarCaminhos;
    // LerPerfilServidor into the token of the packet component's connection.
    std::function<void()> lerPerfilServidor;
    // The process-wide date, time and number formats.
    std::function<void()> definirFormatos;
    std::function<void(const std::string& linha)> ConectarBanco;
    // The local wall-clock time as days since 30/12/1899: the line's start time.
    std::function<double()> agora;
    // Logs in; replaces `inicio` with the cloud's clock. False skips the line.
    std::function<bool(double& inicio)> BuscaToken;
    // The steps of `TwsTalvery`; the cycle calls them through sync::cycleSteps.
    sync::Steps passos;
    std::function<void(bool)> AtualizaStatus;
    std::function<void()> desconectar;
    std::function<void(double inicio)> AtualizaInicioIntegracao;
    std::function<void(const std::string&)> logErroRetorno;
    // ApagaProcessos with no name: ends the process (in tests it may return).
    std::function<void()> ApagaProcessos;
    // LimparLogsAntigos over the log root with "Vintora".
    std::function<void()> LimparLogsAntigos;
    std::function<void()> ApagarTmp;
    std::function<void(const std::string& sql)> ExecQry;
    std::function<bool()> PararIntegracaoVendas;
    std::function<void(const std::string&)> LogIntegracaoVendas;
    // `IntegrandoVendas` := true, then IntegracaoVendas.txt set aside.
    std::function<void()> iniciarIntegracaoVendas;
    // True when the cloud connection's `Servico` is `servicoRemoto`.
    std::function<bool()> servicoRemoto;
    // The watchdog's report "RESET_REGISTROS_ALTERADOS", through a client of its own.
    std::function<void()> reportarCicloTravado;
    // Starts a watchdog beside a new scheduler.
    std::function<void()> iniciarMonitoramento;
};

// What one poll of the scheduler did.
enum class Verificacao {
    aguardando,  // no cycle due yet
    ciclo,       // a cycle was due and ran
    reinicio,    // the eleventh due time: cleanup and end of the process
};

class TServicoThread {
  public:
    // Hands a task to the main thread and waits until it has returned.
    using Sincronizar = std::function<void(const std::function<void()>&)>;

    // `UltimoFimCiclo` := now, the connection list loaded (its errors propagate), a watchdog
    // started.
    TServicoThread(ServicoColaboradores& colaboradores, FimCiclo& fimCiclo,
                   Sincronizar sincronizar);

    // One poll of the scheduler, without the sleep.
    Verificacao verificar();
    // Logs "ServicoThread Execute" and polls every 100 ms until `parar` is requested or
    // `limiteCiclos` cycles have run (a test run's limit; without it, until the restart).
    void Execute(std::stop_token parar, const Sleeper& dormir,
                 std::optional<int> limiteCiclos = std::nullopt);

    // The cycle, on the main thread.
    void Executa();
    // The sales-only run, on the main thread. Exceptions pass through its closing part.
    void IntegrarVendas(int piCiclos, bool pbServico);

    int execucoes() const noexcept { return execucoes_; }
    std::chrono::seconds intervalo() const noexcept { return intervalo_; }
    const std::vector<std::string>& caminhos() const noexcept { return caminhos_; }

  private:
    ServicoColaboradores& c_;
    FimCiclo& fimCiclo_;
    Sincronizar sincronizar_;
    int execucoes_ = 0;
    std::vector<std::string> caminhos_;
    std::chrono::seconds intervalo_ = kIntervaloPrimeiroCiclo;
};

class TServicoMonitoramento {
  public:
    TServicoMonitoramento(const ServicoColaboradores& colaboradores, const FimCiclo& fimCiclo);

    // One poll: when 20 whole minutes or more have passed since the last cycle ended, the
    // report (whose failure does not matter) and the end of the process; then true.
    bool verificar();
    // Polls every 100 ms until `parar` is requested or it has ended the process.
    void Execute(std::stop_token parar, const Sleeper& dormir);

  private:
    const ServicoColaboradores& c_;
    const FimCiclo& fimCiclo_;
};

}  // namespace talvery::service::host
