// The hand-over of cycles to the main thread.
#include "service/host/fila_principal.hpp"

namespace talvery::service::host {

void FilaThreadPrincipal::sincronizar(const std::function<void()>& tarefa) {
    auto pedido = std::make_shared<Pedido>();
    pedido->tarefa = &tarefa;
    std::unique_lock lock(mutex_);
    if (encerrada_) return;
    pedidos_.push_back(pedido);
    mudou_.notify_all();
    mudou_.wait(lock, [&] { return pedido->feito; });
    if (pedido->erro) std::rethrow_exception(pedido->erro);
}

void FilaThreadPrincipal::executar() {
    std::unique_lock lock(mutex_);
    for (;;) {
        mudou_.wait(lock, [&] { return encerrada_ || !pedidos_.empty(); });
        if (pedidos_.empty()) return;
        auto pedido = pedidos_.front();
        pedidos_.pop_front();
        lock.unlock();
        try {
            (*pedido->tarefa)();
        } catch (...) {
            pedido->erro = std::current_exception();
        }
        lock.lock();
        pedido->feito = true;
        mudou_.notify_all();
    }
}

void FilaThreadPrincipal::encerrar() {
    std::lock_guard lock(mutex_);
    encerrada_ = true;
    // Whoever still waits for a task that will not run is released.
    for (auto& pedido : pedidos_) pedido->feito = true;
    pedidos_.clear();
    mudou_.notify_all();
}

}  // namespace talvery::service::host
