// A configurator controller below a temporary root, with a command runner that records every
// systemctl call and answers from a script, and message boxes that are recorded.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "service/configurator/configurator_controller.hpp"
#include "service/service_fixture.hpp"

namespace talvery::service::test {

class RecordingRunner : public ExecutorComandos {
  public:
    struct Answer {
        int code = 0;
        std::string output;
    };

    int executar(const std::vector<std::string>& argv, std::string& saida) override {
        commands.push_back(argv);
        if (!argv.empty() && reais.contains(argv[0])) return sistema.executar(argv, saida);
        const std::string verb = argv.size() > 1 ? argv[1] : "";
        if (verb == "show" && argv.size() == 6) {  // LoadState and ActiveState
            saida = loadState + "\n" + activeState + "\n";
            return showCode;
        }
        if (verb == "show") {  // ActiveState alone, while a start or stop is polled
            if (!activeSequence.empty()) {
                activeState = activeSequence.front();
                activeSequence.pop_front();
            }
            saida = activeState + "\n";
            return 0;
        }
        auto it = answers.find(verb);
        if (it == answers.end()) return 0;
        saida = it->second.output;
        return it->second.code;
    }

    // The commands other than the state queries, joined by blanks.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& c : commands) {
            if (c.size() > 1 && c[1] == "show") continue;
            std::string line;
            for (const auto& a : c) line += (line.empty() ? "" : " ") + a;
            out.push_back(line);
        }
        return out;
    }

    std::vector<std::vector<std::string>> commands;
    // Programs run for real (recorded all the same), such as the account tools.
    std::set<std::string> reais;
    ExecutorSistema sistema;
    std::map<std::string, Answer> answers;
    std::string loadState = "not-found";
    std::string activeState = "inactive";
    std::deque<std::string> activeSequence;
    int showCode = 0;
};

class ConfiguratorHarness {
  public:
    ConfiguratorHarness() {
        ambiente.paths = Paths(root.path());
        ambiente.diretorioUnidades = root.path() / "systemd";
        ambiente.executor = &runner;
        ambiente.aguardar = [this](int ms) { waits.push_back(ms); };
        ambiente.mostrar = [this](const Mensagem& m) { mensagens.push_back(m.texto); };
        ambiente.confirmar = [this](const std::string& q) {
            perguntas.push_back(q);
            return resposta;
        };
        ambiente.logErroRetorno = [this](const std::string& m) { erros.push_back(m); };
        // The service's account is the test's own user, who can give files to itself.
        ambiente.contaServico = usuarioAtual();
        // The tests' servers are plain http on 127.0.0.1.
        ambiente.update.download.permitirHttpLocal = true;
    }

    static std::string usuarioAtual() {
        const passwd* p = ::getpwuid(::geteuid());
        return p ? p->pw_name : "";
    }

    TempRoot root;
    RecordingRunner runner;
    ConfiguradorAmbiente ambiente;
    std::vector<int> waits;
    std::vector<std::string> mensagens;
    std::vector<std::string> perguntas;
    std::vector<std::string> erros;
    bool resposta = true;
};

// The name of the system account a test's install makes with the real account tools; the
// account, when made, is removed with this object. Only root can make one.
class ContaDescartavel {
  public:
    ContaDescartavel() : nome_("tlvteste" + std::to_string(::getpid())) {}
    ~ContaDescartavel() {
        ExecutorSistema sistema;
        std::string saida;
        if (idsUsuario(nome_)) sistema.executar({"userdel", nome_}, saida);
        if (idGrupo(nome_)) sistema.executar({"groupdel", nome_}, saida);
    }
    ContaDescartavel(const ContaDescartavel&) = delete;
    ContaDescartavel& operator=(const ContaDescartavel&) = delete;

    const std::string& nome() const { return nome_; }
    // The account's user and the group the unit runs it with.
    IdsConta ids() const { return IdsConta{idsUsuario(nome_)->uid, *idGrupo(nome_)}; }

  private:
    std::string nome_;
};

}  // namespace talvery::service::test
