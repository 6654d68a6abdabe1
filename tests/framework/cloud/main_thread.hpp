// The test thread as the main thread of the asynchronous calls: a worker hands its completion
// over through Sincronizar and waits until the test thread has run it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "framework/cloud/json_connection.hpp"

namespace talvery::cloud::testing {

class MainThread {
  public:
    // One hand-over at a time; the worker waits for its own task to have run, not for the
    // slot to be empty: a completion may start another call whose worker takes the slot first.
    Sincronizador sincronizador() {
        return [this](const std::function<void()>& tarefa) {
            std::unique_lock trava(mutex_);
            mudou_.wait(trava, [&] { return entregue_ == nullptr; });
            bool feito = false;
            entregue_ = &tarefa;
            feito_ = &feito;
            mudou_.notify_all();
            mudou_.wait(trava, [&] { return feito; });
        };
    }

    // Waits for the next completion handed over and runs it here; its error is raised here
    // after the worker was released.
    void runHandedOver() {
        std::unique_lock trava(mutex_);
        mudou_.wait(trava, [&] { return entregue_ != nullptr; });
        const std::function<void()>* tarefa = entregue_;
        bool* feito = feito_;
        entregue_ = nullptr;
        feito_ = nullptr;
        mudou_.notify_all();
        trava.unlock();
        auto liberar = [&] {
            trava.lock();
            *feito = true;
            mudou_.notify_all();
        };
        try {
            (*tarefa)();
        } catch (...) {
            liberar();
            throw;
        }
        liberar();
    }

  private:
    std::mutex mutex_;
    std::condition_variable mudou_;
    const std::function<void()>* entregue_ = nullptr;
    bool* feito_ = nullptr;
};

}  // namespace talvery::cloud::testing
