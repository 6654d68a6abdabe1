// talvery-cloud-standin: serves the cloud's routines on 127.0.0.1 for the local demo,
// until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::puts(
                "usage: talvery-cloud-standin\n"
                "Serves the cloud stand-in on 127.0.0.1 on a free port and prints its\n"
                "base address; stops on SIGINT or SIGTERM.");
            return EXIT_SUCCESS;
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
