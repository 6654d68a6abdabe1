// How other threads hand work to the main thread: the scheduler its cycles, the cloud client's
// workers their completions. The main thread runs the handed-over tasks one at a time, and the
// thread that handed one over waits until it has returned.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace talvery::service::host {

class FilaThreadPrincipal {
  public:
    // From any other thread: runs `tarefa` on the main thread and waits for it; its exception
    // is raised again here. After encerrar, the task is not run.
    void sincronizar(const std::function<void()>& tarefa);
    // On the main thread: runs handed-over tasks until encerrar.
    void executar();
    // On the main thread, inside a task (a cycle that waits for its asynchronous call): runs
    // the tasks handed over meanwhile (the call's completion among them) until `chamada` is
    // ready, then raises what its completion raised. After encerrar it only waits.
    void aguardar(const std::shared_future<void>& chamada);
    // Ends executar once the running task (if any) has returned; whoever waits for a task that
    // will not run is released.
    void encerrar();
    // Takes tasks again after encerrar, for the next run of the same program.
    void reabrir();

  private:
    struct Pedido {
        const std::function<void()>* tarefa;
        bool feito = false;
        std::exception_ptr erro;
    };

    // Runs the oldest task, with the lock released while it runs.
    void executarPrimeiro(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable mudou_;
    std::deque<std::shared_ptr<Pedido>> pedidos_;
    bool encerrada_ = false;
};

}  // namespace talvery::service::host
