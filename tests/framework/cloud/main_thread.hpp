// The test thread as the main thread of the asynchronous calls: a worker hands its completion
// (and its reply's error event) over through Sincronizar and waits until the test thread has
// run it. Every wait of the test thread has a limit that fails the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

#include "framework/cloud/json_connection.hpp"

namespace talvery::cloud::testing {

class MainThread {
  public:
    // Far beyond what a call to the stand-in on loopback takes.
    static constexpr std::chrono::seconds kLimite{30};

    // Whoever still waits is released, its task not run: the connection destroyed after this
    // can then join its workers.
    ~MainThread() {
        std::lock_guard trava(mutex_);
        fechada_ = true;
        for (auto& p : pendentes_) p->feito = true;
        pendentes_.clear();
        mudou_.notify_all();
    }

    // A task's error reaches the worker that handed it over, as on the program's main thread.
    Sincronizador sincronizador() {
        return [this](const std::function<void()>& tarefa) {
            auto pedido = std::make_shared<Pedido>(Pedido{&tarefa});
            std::unique_lock trava(mutex_);
            if (fechada_) return;
            pendentes_.push_back(pedido);
            mudou_.notify_all();
            mudou_.wait(trava, [&] { return pedido->feito; });
            if (pedido->erro) std::rethrow_exception(pedido->erro);
        };
    }

    // Runs the tasks handed over until `pronto` holds (it is asked on this thread, between
    // tasks); a failure of the test when it does not hold within the limit.
    [[nodiscard]] bool servirAte(const std::function<bool()>& pronto) {
        const auto limite = std::chrono::steady_clock::now() + kLimite;
        std::unique_lock trava(mutex_);
        while (!pronto()) {
            if (std::chrono::steady_clock::now() > limite) {
                ADD_FAILURE() << "not done within " << kLimite.count() << " s";
                return false;
            }
            if (pendentes_.empty()) {
                mudou_.wait_for(trava, kIntervalo);
            } else {
                executarPrimeiro(trava);
            }
        }
        return true;
    }

    // Runs the tasks handed over until `chamada` is ready, then raises what its completion
    // raised. A completion that starts another call may have that call's completion run here
    // too, when it is handed over first.
    [[nodiscard]] bool concluir(const ChamadaAssincrona& chamada) {
        if (!servirAte([&] {
                return chamada.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            })) {
            return false;
        }
        chamada.get();
        return true;
    }

  private:
    // The worker marks its call ready just after its completion has run here, so readiness is
    // looked at again at this interval.
    static constexpr std::chrono::milliseconds kIntervalo{5};

    struct Pedido {
        const std::function<void()>* tarefa;
        bool feito = false;
        std::exception_ptr erro = nullptr;
    };

    void executarPrimeiro(std::unique_lock<std::mutex>& trava) {
        auto pedido = pendentes_.front();
        pendentes_.pop_front();
        trava.unlock();
        try {
            (*pedido->tarefa)();
        } catch (...) {
            pedido->erro = std::current_exception();
        }
        trava.lock();
        pedido->feito = true;
        mudou_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable mudou_;
    std::deque<std::shared_ptr<Pedido>> pendentes_;
    bool fechada_ = false;
};

}  // namespace talvery::cloud::testing
