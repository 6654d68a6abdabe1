// How the scheduler hands a cycle to the main thread: the main thread runs the handed-over
// tasks one at a time, and the thread that handed one over waits until it has returned.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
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
    // Ends executar once the running task (if any) has returned.
    void encerrar();

  private:
    struct Pedido {
        const std::function<void()>* tarefa;
        bool feito = false;
        std::exception_ptr erro;
    };

    std::mutex mutex_;
    std::condition_variable mudou_;
    std::deque<std::shared_ptr<Pedido>> pedidos_;
    bool encerrada_ = false;
};

}  // namespace talvery::service::host
