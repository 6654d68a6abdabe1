// talvery-sync: the synchronisation service of a site's database with the cloud. Reads the
// command line, builds the application (the one composition root) and runs the mode.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "service/host/versao.hpp"

int main(int argc, char** argv) {
    using namespace talvery::service;
    using namespace talvery::service::host;

    const LinhaComando linha = lerLinhaComando(std::vector<std::string>(argv + 1, argv + argc));
    if (linha.modo == ModoInicio::versao) {
        std::printf("%s\n", std::string(kVersao).c_str());
        return EXIT_SUCCESS;
    }
    if (linha.modo == ModoInicio::ajuda) {
        std::fputs(textoAjuda().c_str(), stdout);
        return EXIT_SUCCESS;
    }
    if (!linha.erro.empty()) {
        std::fprintf(stderr, "talvery-sync: %s\n", linha.erro.c_str());
        return EXIT_FAILURE;
    }

    try {
        talvery::app::Aplicacao app(linha.raiz, ProcessEnd(), linha.modo);
        return talvery::app::executarModo(app, linha);
    } catch (const ProcessEnded& fim) {
        return fim.exitCode;
    } catch (const std::exception& erro) {
        std::fprintf(stderr, "talvery-sync: %s\n", erro.what());
        return EXIT_FAILURE;
    }
}
