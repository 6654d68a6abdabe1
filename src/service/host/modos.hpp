// The start-up modes the first command-line argument selects, and the options of our own
// (root prefix, cycle limit) that may stand anywhere on the line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvery::service::host {

enum class ModoInicio {
    versao,       // "--version": print the build version and end
    ajuda,        // "--help": list the modes
    config,       // "CONFIG": the configurator
    vendas,       // "VENDAS": the sales-only run in the terminal
    gui,          // "GUI": the test run against the remote cloud
    guiLocal,     // "GUI_LOCAL": the test run against the local endpoint
    homologacao,  // "HOMOLOGACAO": the test run against the staging server
    servico,      // anything else, or nothing: the service
};

inline constexpr std::string_view kOpcaoRaiz = "--raiz";
inline constexpr std::string_view kOpcaoCiclos = "--ciclos";
inline constexpr std::string_view kEnderecoLocalTeste = "http://127.0.0.1:8080";
inline constexpr std::string_view kSegundoArgumentoDebug = "DEBUG";

struct LinhaComando {
    ModoInicio modo = ModoInicio::servico;
    bool debug = false;          // VENDAS with a second argument "DEBUG", exactly as written
    std::filesystem::path raiz;  // --raiz DIR: root prefix of the service's folders
    std::optional<int> ciclos;   // --ciclos N: sales-only cycles, or a test run's limit
    std::string erro;            // an option without its value, or a value that is no number
};

// The first argument is compared as written for "--version" and "--help", without regard to
// ASCII case for the mode names; the second as written.
LinhaComando lerLinhaComando(const std::vector<std::string>& argumentos);

std::string textoAjuda();

}  // namespace talvery::service::host
