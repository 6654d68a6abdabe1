// The service under systemd: the unit text (restart after 60 s, three restarts as the recovery
// settings had them; its own user in a sandbox that leaves it only its folders to write) and the
// one runner through which every systemctl call goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "service/paths.hpp"

namespace talvery::service {

// The unit is named after the Windows service; its description is the service's display name.
inline constexpr std::string_view kNomeServico = "srvVintoraWeb";
inline constexpr std::string_view kNomeExibicaoServico = "VintoraWebService";
inline constexpr std::string_view kDiretorioUnidades = "/etc/systemd/system";
// The recovery settings: each failure restarts the service after 60 s, three actions.
inline constexpr int kSegundosReinicio = 60;
inline constexpr int kReiniciosRecuperacao = 3;
// Shorter than three restart delays, so that restarts paced by RestartSec can never count as
// a burst: like the Windows recovery whose last action repeats, the service always comes back.
// Only starts forced by hand in quick succession hit the limit.
inline constexpr int kJanelaLimiteSegundos = kSegundosReinicio * kReiniciosRecuperacao - 10;

// A backstop far above what a cycle holds (replies are capped well below it): a runaway process
// is ended and restarted before it starves the till programs beside it.
inline constexpr std::string_view kMemoriaMaxima = "2G";

// "srvVintoraWeb.service".
std::string nomeUnidade();

// The unit file: runs the installed executable (service mode, no argument) as a simple service,
// as user and group `conta`, writing only to paths.pastasGravaveis().
std::string textoUnidadeSystemd(const Paths& paths, std::string_view conta);

// Runs one command given as an argument vector and captures its standard output; the exit code,
// or a negative number when the program could not be run. Tests replace it.
class ExecutorComandos {
  public:
    virtual ~ExecutorComandos() = default;
    virtual int executar(const std::vector<std::string>& argv, std::string& saida) = 0;
};

// The real one: posix_spawn, no shell.
class ExecutorSistema : public ExecutorComandos {
  public:
    int executar(const std::vector<std::string>& argv, std::string& saida) override;
};

}  // namespace talvery::service
