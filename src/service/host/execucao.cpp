// The service and the terminal front ends.
#include "service/host/execucao.hpp"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

namespace talvery::service::host {

namespace {

// Runs the scheduler or the sales-only run and turns SIGINT and SIGTERM into an orderly stop. In
// the scheduler run a second thread polls and hands each cycle through the queue to the calling
// thread, which stays in `fila.executar` until the queue is closed. In the sales-only run the
// cycles run directly on the calling thread, and a signal only sets a flag and writes a log line.
constexpr long kEsperaSinalNs = 100'000'000;

// Blocks SIGINT and SIGTERM in this thread and the threads it starts afterwards, and waits for
// them on a thread of its own until destroyed.
class EsperaSinais {
  public:
    explicit EsperaSinais(std::function<void(int)> aoSinal) {
        sigemptyset(&sinais_);
        sigaddset(&sinais_, SIGINT);
        sigaddset(&sinais_, SIGTERM);
        // Blocked before the thread starts, so that it inherits the mask and a signal stays
        // pending for sigtimedwait instead of ending the process.
        pthread_sigmask(SIG_BLOCK, &sinais_, nullptr);
        thread_ = std::jthread([this, aoSinal = std::move(aoSinal)](std::stop_token parar) {
            const timespec espera{0, kEsperaSinalNs};
            while (!parar.stop_requested()) {
                const int sinal = sigtimedwait(&sinais_, nullptr, &espera);
                // A wait that times out or is interrupted returns -1; the loop then looks at the
                // stop request again.
                if (sinal > 0) aoSinal(sinal);
            }
        });
    }

  private:
    sigset_t sinais_{};
    // Declared last, so destroyed first: its destructor requests the stop and joins while
    // `sinais_` still exists.
    std::jthread thread_;
};

}  // namespace

TsrvVintoraWeb::TsrvVintoraWeb(ServicoColaboradores& colaboradores, FimCiclo& fimCiclo,
                               FilaThreadPrincipal& fila, Sleeper dormir,
                               std::optional<int> limiteCiclos)
    : c_(colaboradores),
      fimCiclo_(fimCiclo),
      fila_(fila),
      dormir_(std::move(dormir)),
      limiteCiclos_(limiteCiclos) {}

// Joins before the members go: `terminou_` is declared after `thread_`, so it would be destroyed
// while the thread could still write it.
TsrvVintoraWeb::~TsrvVintoraWeb() { PararThread(); }

void TsrvVintoraWeb::ServiceStart(bool& Started) {
    Started = false;
    fThreadPri = kPrioridadeAgendador;
    Started = IniciarThread(fThreadPri);
    if (!Started) PararThread();
}

void TsrvVintoraWeb::ServiceStop(bool& Stopped) { Stopped = PararThread(); }

bool TsrvVintoraWeb::IniciarThread(int /*prioridade*/) {
    if (ServicoThread) return false;
    try {
        // Built on the calling thread, so a connection list that fails to load becomes a failed
        // start.
        ServicoThread = std::make_unique<TServicoThread>(
            c_, fimCiclo_, [this](const std::function<void()>& t) { fila_.sincronizar(t); });
        thread_ = std::jthread([this](std::stop_token parar) {
            ServicoThread->Execute(parar, dormir_, limiteCiclos_);
            // Set before the queue closes, so whoever encerrar releases from executar already sees
            // it.
            terminou_ = true;
            fila_.encerrar();
        });
        return true;
    } catch (const std::exception& erro) {
        c_.logRetorno(std::string("IniciarThread: ") + erro.what());
        ServicoThread.reset();
        return false;
    }
}

bool TsrvVintoraWeb::PararThread() {
    if (!ServicoThread) return true;
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    // Only after the join, because the thread's function uses this object until it ends.
    ServicoThread.reset();
    return true;
}

int executarAgendador(ServicoColaboradores& colaboradores, FimCiclo& fimCiclo,
                      FilaThreadPrincipal& fila, std::optional<int> limiteCiclos) {
    // A queue left closed by an earlier run would drop every cycle without running it.
    fila.reabrir();
    TsrvVintoraWeb servico(
        colaboradores, fimCiclo, fila,
        [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }, limiteCiclos);
    std::atomic<bool> pararPedido{false};
    EsperaSinais sinais([&](int) {
        if (pararPedido.exchange(true)) return;
        // The stop waits for the scheduler, which waits for the running cycle.
        bool parado = false;
        servico.ServiceStop(parado);
        fila.encerrar();
    });
    bool iniciado = false;
    servico.ServiceStart(iniciado);
    if (!iniciado) return EXIT_FAILURE;
    fila.executar();
    // Whoever sets the flag first does the stop. If that was the signal thread, destroying
    // `sinais` waits for it to finish before `servico` goes.
    if (!pararPedido.exchange(true)) {
        bool parado = false;
        servico.ServiceStop(parado);
    }
    return EXIT_SUCCESS;
}

int executarVendas(ServicoColaboradores& colaboradores, FimCiclo& fimCiclo, int ciclos,
                   std::atomic<bool>& PararIntegracao) {
    PararIntegracao = false;
    EsperaSinais sinais([&](int) {
        PararIntegracao = true;
        colaboradores.LogIntegracaoVendas(std::string(kMsgInterrompido));
    });
    // Created but never started: only its creation runs (connection list, watchdog).
    TServicoThread agendador(colaboradores, fimCiclo, [](const std::function<void()>& t) { t(); });
    try {
        // With false the closing part does not end the process, so the exit code is returned from
        // here.
        agendador.IntegrarVendas(std::max(ciclos, kCiclosVendasMinimo), false);
    } catch (const std::exception& erro) {
        // As the window's error event: logged, no report, the process goes on to its end.
        colaboradores.logRetorno(erro.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace talvery::service::host
