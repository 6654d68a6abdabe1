// Stopping the service while a cycle runs on the main thread: the stop completes only after
// the cycle has returned, and no further cycle starts.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/host/execucao.hpp"

namespace talvery::service::host {
namespace {

using namespace std::chrono_literals;

TEST(ServiceStopTest, StopDuringACycleCompletesAfterTheCycleReturns) {
    // Guards eventos, which the cycle on the principal thread and the parada thread both append
    // to.
    std::mutex mutex;
    std::vector<std::string> eventos;
    const auto registrar = [&](std::string e) {
        std::lock_guard lock(mutex);
        eventos.push_back(std::move(e));
    };
    // A promise can be set only once: a second cycle would make set_value throw, so the clock must
    // let just one become due.
    std::promise<void> cicloIniciado;
    std::promise<void> liberarCiclo;
    auto liberado = liberarCiclo.get_future().share();

    // The clock stands still but for one step of a minute after the start: exactly one cycle
    // becomes due.
    auto agora = std::make_shared<std::atomic<long>>(0);
    ServicoColaboradores c;
    c.logRetorno = [](std::string_view) {};
    c.CarregarCaminhos = [] { return std::vector<std::string>{"POSTGRES:h:1:a"}; };
    c.lerPerfilServidor = [] {};
    c.definirFormatos = [] {};
    // Holds the cycle open until the test sets liberarCiclo, which gives the stop a running cycle
    // to wait for.
    c.ConectarBanco = [&](const std::string&) {
        registrar("inicio do ciclo");
        cicloIniciado.set_value();
        liberado.wait();
    };
    c.agora = [] { return 0.0; };
    // A failed login ends the line, so no step callbacks are needed; this is the last call of the
    // cycle that the test records.
    c.BuscaToken = [&](double&) {
        registrar("fim do ciclo");
        return false;
    };
    c.servicoRemoto = [] { return true; };
    FimCiclo fim([agora] { return SteadyTime(std::chrono::minutes(agora->load())); });

    FilaThreadPrincipal fila;
    // The pause is cut to 1 ms whatever the service asks for, because time moves by agora and not
    // by sleeping.
    TsrvVintoraWeb servico(c, fim, fila,
                           [](std::chrono::milliseconds) { std::this_thread::sleep_for(1ms); });
    bool iniciado = false;
    servico.ServiceStart(iniciado);
    ASSERT_TRUE(iniciado);
    agora->store(1);
    std::thread principal([&] { fila.executar(); });

    cicloIniciado.get_future().wait();
    // ServiceStop blocks while the cycle runs, so it gets its own thread; this one has to stay
    // free to release the cycle.
    std::thread parada([&] {
        bool parado = false;
        servico.ServiceStop(parado);
        registrar(parado ? "parado" : "falha");
    });
    liberarCiclo.set_value();
    parada.join();
    fila.encerrar();
    principal.join();

    EXPECT_EQ(eventos, (std::vector<std::string>{"inicio do ciclo", "fim do ciclo", "parado"}));
}

TEST(ServiceStopTest, AMissingConnectionListMeansTheServiceDoesNotStart) {
    ServicoColaboradores c;
    c.logRetorno = [](std::string_view) {};
    c.CarregarCaminhos = []() -> std::vector<std::string> {
        throw std::runtime_error("VINTORAWEB.INI não encontrado");
    };
    FimCiclo fim([] { return SteadyTime{}; });
    FilaThreadPrincipal fila;
    TsrvVintoraWeb servico(c, fim, fila, [](std::chrono::milliseconds) {});
    // Starts as true, so false afterwards proves that ServiceStart caught the error and wrote the
    // flag.
    bool iniciado = true;
    servico.ServiceStart(iniciado);
    EXPECT_FALSE(iniciado);
}

}  // namespace
}  // namespace talvery::service::host
