// The service `TsrvVintoraWeb` and the terminal front ends: the scheduler on a thread of its
// own with the cycles on the calling (main) thread, and the sales-only run with Ctrl-C as its
// stop button.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "service/host/fila_principal.hpp"
#include "service/host/servico_thread.hpp"

namespace talvery::service::host {

inline constexpr int kCiclosVendasPadrao = 10;
inline constexpr int kCiclosVendasMinimo = 1;
inline constexpr std::string_view kMsgInterrompido =
    "----------> Processo interrompido pelo usuário ";

class TsrvVintoraWeb {
  public:
    // Thread priority index the scheduler is given at every start ("highest"). Linux threads
    // of an unprivileged service all run at the normal priority, so it is recorded only.
    static constexpr int kPrioridadeAgendador = 5;

    TsrvVintoraWeb(ServicoColaboradores& colaboradores, FimCiclo& fimCiclo,
                   FilaThreadPrincipal& fila, Sleeper dormir,
                   std::optional<int> limiteCiclos = std::nullopt);
    ~TsrvVintoraWeb();

    void ServiceStart(bool& Started);
    void ServiceStop(bool& Stopped);
    // True once the scheduler has left its loop by itself (a test run's limit reached).
    bool agendadorTerminou() const noexcept { return terminou_; }

  private:
    bool IniciarThread(int prioridade);
    bool PararThread();

    ServicoColaboradores& c_;
    FimCiclo& fimCiclo_;
    FilaThreadPrincipal& fila_;
    Sleeper dormir_;
    std::optional<int> limiteCiclos_;
    int fThreadPri = 0;
    std::unique_ptr<TServicoThread> ServicoThread;
    std::jthread thread_;
    std::atomic<bool> terminou_{false};
};

// The service and the test runs: starts the scheduler, runs the cycles and completions handed
// over through `fila` on this thread until SIGTERM or SIGINT (the stop waits for the running
// cycle) or the cycle limit; exit code. `fila` is the program's main-thread queue, open again
// at the start of each run.
int executarAgendador(ServicoColaboradores& colaboradores, FimCiclo& fimCiclo,
                      FilaThreadPrincipal& fila, std::optional<int> limiteCiclos);

// The sales-only run of `ciclos` cycles (below 1 counts as 1) on this thread; SIGINT asks it to
// stop before its next cycle. `PararIntegracao` is the main data module's stop flag.
int executarVendas(ServicoColaboradores& colaboradores, FimCiclo& fimCiclo, int ciclos,
                   std::atomic<bool>& PararIntegracao);

}  // namespace talvery::service::host
