// The hand-over of cycles from the scheduler thread to the main thread.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "service/host/fila_principal.hpp"

namespace talvery::service::host {
namespace {

TEST(MainThreadHandOverTest, TasksRunOnTheMainThreadOneAfterTheOtherAndErrorsReachTheCaller) {
    FilaThreadPrincipal fila;
    const auto principal = std::this_thread::get_id();
    std::vector<std::thread::id> executaram;
    bool erroRecebido = false;
    std::thread agendador([&] {
        for (int i = 0; i < 3; ++i) {
            fila.sincronizar([&] { executaram.push_back(std::this_thread::get_id()); });
        }
        try {
            fila.sincronizar([] { throw std::runtime_error("ciclo falhou"); });
        } catch (const std::runtime_error&) {
            erroRecebido = true;
        }
        fila.encerrar();
    });
    fila.executar();
    agendador.join();
    ASSERT_EQ(executaram.size(), 3u);
    for (const auto& id : executaram) EXPECT_EQ(id, principal);
    EXPECT_TRUE(erroRecebido);
}

TEST(MainThreadHandOverTest, AfterTheEndNothingIsRunAndNobodyWaits) {
    FilaThreadPrincipal fila;
    fila.encerrar();
    bool executou = false;
    fila.sincronizar([&] { executou = true; });
    fila.executar();
    EXPECT_FALSE(executou);
}

// A cycle waiting for its asynchronous call serves the queue meanwhile: the call's completion is
// handed over by its worker and would otherwise wait for the cycle, which waits for it.
TEST(MainThreadHandOverTest, WaitingForACallRunsWhatIsHandedOverMeanwhile) {
    FilaThreadPrincipal fila;
    const auto principal = std::this_thread::get_id();
    std::vector<std::thread::id> executaram;
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha);
        auto promessa = std::make_shared<std::promise<void>>();
        const std::shared_future<void> chamada = promessa->get_future().share();
        std::thread trabalhador([&, promessa, falha] {
            try {
                fila.sincronizar([&, falha] {
                    executaram.push_back(std::this_thread::get_id());
                    if (falha) throw std::runtime_error("conclusão falhou");
                });
                promessa->set_value();
            } catch (...) {
                promessa->set_exception(std::current_exception());
            }
        });
        if (falha) {
            EXPECT_THROW(fila.aguardar(chamada), std::runtime_error);
        } else {
            fila.aguardar(chamada);
        }
        trabalhador.join();
    }
    ASSERT_EQ(executaram.size(), 2u);
    for (const auto& id : executaram) EXPECT_EQ(id, principal);
}

// The program runs the service mode more than once over one queue (each test run of cycles).
TEST(MainThreadHandOverTest, AReopenedQueueRunsTasksAgain) {
    FilaThreadPrincipal fila;
    fila.encerrar();
    fila.reabrir();
    bool executou = false;
    std::thread agendador([&] {
        fila.sincronizar([&] { executou = true; });
        fila.encerrar();
    });
    fila.executar();
    agendador.join();
    EXPECT_TRUE(executou);
}

}  // namespace
}  // namespace talvery::service::host
