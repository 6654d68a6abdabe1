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
    Sincronizador sincronizador() {
        return [this](const std::function<void()>& tarefa) {
            std::unique_lock trava(mutex_);
            entregue_ = &tarefa;
            mudou_.notify_all();
            mudou_.wait(trava, [&] { return entregue_ == nullptr; });
        };
    }

    // Waits for the next completion handed over and runs it here; its error is raised here
    // after the worker was released.
    void runHandedOver() {
        std::unique_lock trava(mutex_);
        mudou_.wait(trava, [&] { return entregue_ != nullptr; });
        const std::function<void()>* tarefa = entregue_;
        trava.unlock();
        auto liberar = [&] {
            trava.lock();
            entregue_ = nullptr;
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
};

}  // namespace talvery::cloud::testing
