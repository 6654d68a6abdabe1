// talvery-cloud-standin: serves the cloud's routines on 127.0.0.1 for the local demo,
// until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "standin/cloud_standin.hpp"
#include "standin/demo_data.hpp"
#include "standin/routines.hpp"

namespace {

// The demo's data set as checked in; `--data` serves another folder.
constexpr std::string_view kDemoData = TALVERY_DEMO_DATA_DIR;

}  // namespace

// Reads the options, blocks the stop signals, then starts the server, installs its routes and
// prints the base address. The main thread then sleeps until a signal arrives, stops the server
// and writes the record if a file was named. Bad arguments and exceptions end with a failure
// status.
int main(int argc, char** argv) {
    bool demo = false;
    std::string data(kDemoData);
    std::string record;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last without its value falls through to the unknown-argument error.
        const bool comValor = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::puts(
                "usage: talvery-cloud-standin [--demo] [--data DIR] [--record FILE]\n"
                "Serves the cloud stand-in on 127.0.0.1 on a free port and prints its\n"
                "base address; stops on SIGINT or SIGTERM.\n"
                "  --demo         also serve the local demo's data set, one JSON file per\n"
                "                 route (<METHOD>/<path>.json)\n"
                "  --data DIR     the data set's folder (default: the one checked in)\n"
                "  --record FILE  on stopping, write every request received as JSON lines");
            return EXIT_SUCCESS;
        }
        if (arg == "--demo") {
            demo = true;
            continue;
        }
        if ((arg == "--data" || arg == "--record") && comValor) {
            (arg == "--data" ? data : record) = argv[++i];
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
        // Comes after the default routines on purpose: setting a route again replaces it, so a
        // data set file overrides the default of the same method and path.
        if (demo) talvery::standin::serveDataSet(standin, data);
        std::printf("%s\n", standin.baseUrl().c_str());
        // Into a pipe, stdout is buffered in full; without the flush a parent process would wait
        // for the address while this one sleeps in sigwait.
        std::fflush(stdout);
        int received = 0;
        // A signal sent before this point stays pending because it is blocked, and ends the wait
        // at once.
        sigwait(&stopSignals, &received);
        // Stopped before the record is written, so no request arrives while it is being saved.
        standin.stop();
        if (!record.empty()) talvery::standin::writeRecord(standin, record);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "talvery-cloud-standin: %s\n", e.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
