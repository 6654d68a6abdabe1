// The hand-over of cycles and completions to the main thread.
#include "service/host/fila_principal.hpp"

namespace talvery::service::host {

namespace {

// How often a main thread waiting for an asynchronous call looks at it between tasks: the
// call's worker marks it ready only after the main thread has run its completion.
constexpr std::chrono::milliseconds kIntervaloAguardar{5};

}  // namespace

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

void FilaThreadPrincipal::executarPrimeiro(std::unique_lock<std::mutex>& lock) {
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

void FilaThreadPrincipal::executar() {
    std::unique_lock lock(mutex_);
    for (;;) {
        mudou_.wait(lock, [&] { return encerrada_ || !pedidos_.empty(); });
        if (pedidos_.empty()) return;
        executarPrimeiro(lock);
    }
}

void FilaThreadPrincipal::aguardar(const std::shared_future<void>& chamada) {
    std::unique_lock lock(mutex_);
    while (chamada.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (pedidos_.empty()) {
            mudou_.wait_for(lock, kIntervaloAguardar);
        } else {
            executarPrimeiro(lock);
        }
    }
    lock.unlock();
    chamada.get();
}

void FilaThreadPrincipal::encerrar() {
    std::lock_guard lock(mutex_);
    encerrada_ = true;
    for (auto& pedido : pedidos_) pedido->feito = true;
    pedidos_.clear();
    mudou_.notify_all();
}

void FilaThreadPrincipal::reabrir() {
    std::lock_guard lock(mutex_);
    encerrada_ = false;
}

}  // namespace talvery::service::host
