// Reading the command line.
#include "service/host/modos.hpp"

#include <array>
#include <charconv>
#include <utility>

#include "core/text.hpp"
#include "service/host/versao.hpp"

namespace talvery::service::host {

namespace {

// Turns the command line into a LinhaComando: one pass takes out the options with their values,
// and what remains is read by position, first the mode, then DEBUG. Nothing is thrown for bad
// input; the message goes into `erro` and reading goes on, so a later error replaces an earlier
// one. The help text is built here too.
constexpr std::array<std::pair<std::string_view, ModoInicio>, 5> kModosPorNome = {{
    {"CONFIG", ModoInicio::config},
    {"VENDAS", ModoInicio::vendas},
    {"GUI", ModoInicio::gui},
    {"GUI_LOCAL", ModoInicio::guiLocal},
    {"HOMOLOGACAO", ModoInicio::homologacao},
}};

}  // namespace

LinhaComando lerLinhaComando(const std::vector<std::string>& argumentos) {
    LinhaComando linha;
    std::vector<std::string> posicionais;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string& arg = argumentos[i];
        // Options are matched exactly, and anything else counts as positional: in "--foo GUI" the
        // first argument is "--foo", so the mode stays servico.
        if (arg != kOpcaoRaiz && arg != kOpcaoCiclos) {
            posicionais.push_back(arg);
            continue;
        }
        if (i + 1 >= argumentos.size()) {
            linha.erro = arg + ": falta o valor";
            continue;
        }
        // The next argument is taken as the value whatever it looks like, and the increment keeps
        // it out of the positionals.
        const std::string& valor = argumentos[++i];
        if (arg == kOpcaoRaiz) {
            linha.raiz = valor;
        } else {
            int n = 0;
            const auto [fim, ec] = std::from_chars(valor.data(), valor.data() + valor.size(), n);
            // The whole value must be a number that fits an int: "12x" stops at the x and is
            // refused, as are an empty value and an overflow, while "-3" passes.
            if (ec != std::errc() || fim != valor.data() + valor.size()) {
                linha.erro = arg + ": número inválido: " + valor;
            } else {
                linha.ciclos = n;
            }
        }
    }
    if (posicionais.empty()) return linha;
    const std::string& primeiro = posicionais[0];
    if (primeiro == "--version") {
        linha.modo = ModoInicio::versao;
    } else if (primeiro == "--help") {
        linha.modo = ModoInicio::ajuda;
    } else {
        // A name that matches no entry leaves the default, servico.
        for (const auto& [nome, modo] : kModosPorNome) {
            if (text::equalsIgnoreCase(primeiro, nome)) linha.modo = modo;
        }
    }
    // Set whatever the mode is. "vendas --ciclos 3 DEBUG" leaves the positionals "vendas" and
    // "DEBUG", so debug is true and ciclos is 3.
    linha.debug = posicionais.size() > 1 && posicionais[1] == kSegundoArgumentoDebug;
    return linha;
}

// The version and the local address come from constants, but the cycle numbers are written out and
// must be changed by hand along with theirs.
std::string textoAjuda() {
    return "talvery-sync " + std::string(kVersao) +
           " - synchronisation service of the site's database with the cloud\n"
           "usage: talvery-sync [MODE] [--raiz DIR] [--ciclos N]\n"
           "modes (names in any case):\n"
           "  (none or other)  run as the service: scheduler, cycles, restart after ten\n"
           "  --version        print the build version\n"
           "  --help           this text\n"
           "  CONFIG           the configurator\n"
           "  VENDAS [DEBUG]   the sales-only run (DEBUG: against the local endpoint);\n"
           "                   --ciclos N run cycles (default 10, at least 1); Ctrl-C stops\n"
           "  GUI              test run of the scheduler against the cloud\n"
           "  GUI_LOCAL        test run against the local endpoint " +
           std::string(kEnderecoLocalTeste) +
           "\n"
           "  HOMOLOGACAO      test run against the staging server\n"
           "options:\n"
           "  --raiz DIR       root prefix of the service's folders (default /)\n"
           "  --ciclos N       test runs: stop after N cycles\n";
}

}  // namespace talvery::service::host
