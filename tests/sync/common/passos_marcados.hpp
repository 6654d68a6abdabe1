// The program's registered steps, each wrapped so that a test knows which step ran what: on
// entering and leaving a step (the walk's per-record steps inside the walk too) the step now
// running is written into the local connection as a marker statement, which the server's
// statement log shows among the step's own statements, and the stand-in's record is split at
// that moment, so that every packet it received belongs to the step that sent it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/aplicacao.hpp"
#include "service/steps/steps.hpp"
#include "standin/cloud_standin.hpp"

namespace talvery::sync::test {

// What a marker statement of the server's log names after this text: the step now running,
// empty between steps.
inline constexpr std::string_view kMarcaPasso = "talvery-passo:";

class PassosMarcados {
  public:
    // Wraps every entry of `app`'s steps; `standin` is the stand-in the cycle talks to. Both
    // must outlive the cycle.
    PassosMarcados(app::Aplicacao& app, const standin::CloudStandin& standin)
        : app_(app), standin_(standin), vistos_(standin.received().size()) {
        forEachStep(app.colaboradores().passos, [this](std::string_view nome, auto& entrada) {
            envolver(entrada, std::string(nome));
        });
    }

    // The site login (its statements and packets named `nome`) wrapped too, as a step of its own:
    // between steps only the connect's upkeep and the cycle's own status writes are left.
    void marcarLogin(std::string nome = "BuscaToken") {
        envolver(app_.colaboradores().BuscaToken, std::move(nome));
    }

    // The step names in the order of the step list, with whether each is a download entry
    // of the walk (called with a record and its operation).
    static std::vector<std::pair<std::string, bool>> lista(app::Aplicacao& app) {
        std::vector<std::pair<std::string, bool>> nomes;
        forEachStep(app.colaboradores().passos, [&](std::string_view nome, auto& entrada) {
            nomes.emplace_back(std::string(nome),
                               std::is_same_v<std::decay_t<decltype(entrada)>, DownloadStep>);
        });
        return nomes;
    }

    // Every request the stand-in received while a step ran since the last call, by the
    // innermost step running.
    std::multimap<std::string, standin::ReceivedRequest> pacotes() {
        corte();
        return std::exchange(pacotes_, {});
    }
    // The steps that ran, in the order they first ran.
    const std::vector<std::string>& executados() const { return executados_; }
    // The steps each step ran inside of (a login step inside the login, the walk's record
    // steps inside the master-data sequence), the innermost first entered around it.
    const std::map<std::string, std::set<std::string>>& pais() const { return pais_; }
    // The innermost step running now and how many times any step had been entered by then:
    // for the stand-in's thread, while the step waits for its answer.
    std::pair<std::string, std::size_t> atual() const {
        std::lock_guard lock(guarda_);
        return {pilha_.empty() ? std::string() : pilha_.back(), entradas_};
    }

  private:
    template <class R, class... A>
    void envolver(std::function<R(A...)>& entrada, std::string nome) {
        if (!entrada) return;
        entrada = [this, original = entrada, nome = std::move(nome)](A... a) -> R {
            entrar(nome);
            struct Saida {
                PassosMarcados& p;
                ~Saida() { p.sair(); }
            } saida{*this};
            return original(std::forward<A>(a)...);
        };
    }

    void entrar(const std::string& nome) {
        corte();
        {
            std::lock_guard lock(guarda_);
            if (!pilha_.empty()) pais_[nome].insert(pilha_.back());
            pilha_.push_back(nome);
            ++entradas_;
        }
        bool novo = true;
        for (const std::string& e : executados_) novo = novo && e != nome;
        if (novo) executados_.push_back(nome);
        marcar();
    }
    void sair() {
        corte();
        {
            std::lock_guard lock(guarda_);
            pilha_.pop_back();
        }
        marcar();
    }

    // The requests received since the last cut go to the step that was running.
    void corte() {
        const std::vector<standin::ReceivedRequest> todos = standin_.received();
        for (std::size_t i = vistos_; i < todos.size(); ++i) {
            pacotes_.emplace(pilha_.empty() ? std::string() : pilha_.back(), todos[i]);
        }
        vistos_ = todos.size();
    }

    // A statement the server logs with the step's name; a connection not open yet, or in a
    // transaction that already failed, simply has no marker there.
    void marcar() {
        try {
            app_.dmp().Conect.exec("select '" + std::string(kMarcaPasso) +
                                   (pilha_.empty() ? std::string() : pilha_.back()) + "'");
        } catch (...) {
        }
    }

    app::Aplicacao& app_;
    const standin::CloudStandin& standin_;
    mutable std::mutex guarda_;
    std::vector<std::string> pilha_;
    std::size_t entradas_ = 0;
    std::vector<std::string> executados_;
    std::map<std::string, std::set<std::string>> pais_;
    std::multimap<std::string, standin::ReceivedRequest> pacotes_;
    std::size_t vistos_ = 0;
};

}  // namespace talvery::sync::test
