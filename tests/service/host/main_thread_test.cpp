// The hand-over of cycles from the scheduler thread to the main thread.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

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

}  // namespace
}  // namespace talvery::service::host
