// Starts the configurator window below the root given as the only argument, with a systemctl
// stand-in that knows no service, and leaves "ended" there when the window has closed.
#include <fstream>
#include <iostream>

#include "service/configurator/configurator_window.hpp"

namespace {

class NoServiceRunner : public talvery::service::ExecutorComandos {
  public:
    int executar(const std::vector<std::string>&, std::string& saida) override {
        saida = "not-found\ninactive\n";
        return 0;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: configurator_smoke <root>\n";
        return 2;
    }
    NoServiceRunner runner;
    talvery::service::ConfiguradorAmbiente ambiente;
    ambiente.paths = talvery::service::Paths(argv[1]);
    ambiente.diretorioUnidades = std::filesystem::path(argv[1]) / "systemd";
    ambiente.executor = &runner;
    const int code = talvery::service::runConfigurator(std::move(ambiente));
    std::ofstream(std::filesystem::path(argv[1]) / "ended") << code;
    return code;
}
