// Starting a program with an argument vector (never through a shell) and, where asked, extra
// environment variables that only the child sees.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace talvery::service {

using Ambiente = std::vector<std::pair<std::string, std::string>>;

// A started child; waiting for it is the owner's choice.
struct ProcessoFilho {
    pid_t pid = -1;
    bool iniciado() const noexcept { return pid > 0; }
};

// Starts argv[0] (looked up in PATH when it has no "/") with this process's environment plus
// `extra` (replacing variables of the same name). Returns a child that is not started when the
// program cannot be run.
ProcessoFilho iniciarProcesso(const std::vector<std::string>& argv, const Ambiente& extra = {},
                              bool saidaDescartada = false);

// Waits for the child; its exit code, or -1 when it did not exit normally.
int aguardarProcesso(ProcessoFilho filho);

// Runs argv to its end, capturing its standard output; the exit code, -1 when it could not be
// started or did not exit normally.
int executarCapturando(const std::vector<std::string>& argv, std::string& saida);

}  // namespace talvery::service
