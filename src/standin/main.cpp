// talvery-cloud-standin: serves the cloud's routines on 127.0.0.1 for the local demo,
// until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"

namespace {

using talvery::standin::CloudStandin;
using talvery::standin::Reply;

constexpr std::string_view kListaVazia = R"({"RET":0,"OBJ":[]})";
constexpr std::string_view kAceito = R"({"RET":0})";

// The local demo's small master data set: empty lists for the change-detection walk, one card
// administrator in the cloud the site lacks, and the reports the cycle may send.
void installDemoDataSet(CloudStandin& standin) {
    // Any other packet routine answers an empty list: the walk's lists whatever their routine.
    standin.route("POST", "{rotina}/{funcao}", Reply::json(std::string(kListaVazia)));
    standin.routine("TALVERY_PDV", "ADMINISTRADORA_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"adm_cd_administradora":7,)"
                                R"("adm_ds_md5":"d41d8cd98f00b204e9800998ecf8427e"}]})"));
    standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                  Reply::json(R"({"ITENS":[],"ITENS_EXCLUIDOS":[]})"));
    standin.routine("TALVERY_PDV", "RESET_REGISTROS_ALTERADOS", Reply::json(std::string(kAceito)));
    standin.routine("TALVERY_PDV", "ERRO_PDV_INCLUIR", Reply::json(std::string(kAceito)));
}

}  // namespace

int main(int argc, char** argv) {
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts(
                "usage: talvery-cloud-standin [--demo]\n"
                "Serves the cloud stand-in on 127.0.0.1 on a free port and prints its\n"
                "base address; stops on SIGINT or SIGTERM.\n"
                "  --demo  also serve the local demo's small master data set");
            return EXIT_SUCCESS;
        }
        if (arg == "--demo") {
            demo = true;
            continue;
        }
        std::fprintf(stderr, "talvery-cloud-standin: unknown argument %s\n", argv[i]);
        return EXIT_FAILURE;
    }

    // Blocked before the server threads start, so they inherit the mask and only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        talvery::standin::CloudStandin standin;
        talvery::standin::installCloudRoutines(standin);
        if (demo) installDemoDataSet(standin);
        std::printf("%s\n", standin.baseUrl().c_str());
        std::fflush(stdout);
        int received = 0;
        sigwait(&stopSignals, &received);
        standin.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvery-cloud-standin: %s\n", e.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
