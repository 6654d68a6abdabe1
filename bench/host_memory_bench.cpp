// Resident size of the process after 5 and after 50 cycles of the host's cycle over a
// three-line connection list, every step logging into a real hourly log: growth per cycle
// would show up as the difference of the two counters.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_size.hpp"
#include "service/host/servico_thread.hpp"
#include "service/log.hpp"

namespace {

using namespace talvery::service;
using namespace talvery::service::host;

// Reads the first word of each line and skips the rest until the key matches: "VmRSS: 5124 kB"
// gives 5124. Returns 0 when the file cannot be read or has no such key.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void BM_ResidentAfterCycles(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "talvery_host_memory_bench";
    std::filesystem::create_directories(dir);
    // The callbacks below capture this log by reference, so it has to be declared before the
    // objects that hold them and outlive them.
    Log log{Paths(dir)};
    ServicoColaboradores c;
    const auto logar = [&log](std::string_view t) { log.logRetorno(t); };
    c.logRetorno = logar;
    c.CarregarCaminhos = [] {
        return std::vector<std::string>{"POSTGRES:127.0.0.1:5432:a", "",
                                        "POSTGRES:127.0.0.1:5432:b"};
    };
    c.lerPerfilServidor = [] {};
    c.definirFormatos = [] {};
    c.ConectarBanco = [&log](const std::string& l) { log.logRetorno(l); };
    // A constant clock: each cycle is given the same time, however long the run takes.
    c.agora = [] { return 46000.5; };
    // Reports success and leaves the caller's double unchanged.
    c.BuscaToken = [](double&) { return true; };
    c.passos = talvery::sync::unavailableSteps([&log](const std::string& t) { log.logRetorno(t); });
    c.AtualizaStatus = [](bool) {};
    c.desconectar = [] {};
    c.AtualizaInicioIntegracao = [](double) {};
    c.logErroRetorno = [&log](const std::string& t) { log.logRetorno(t); };
    c.ApagaProcessos = [] {};
    c.servicoRemoto = [] { return false; };
    FimCiclo fim([] { return std::chrono::steady_clock::now(); });
    // The last argument runs the function it is given at once, on the calling thread, so that work
    // is finished when the call returns.
    TServicoThread t(c, fim, [](const std::function<void()>& f) { f(); });

    const int ciclos = int(state.range(0));
    long antes = 0;
    long depois = 0;
    for (auto _ : state) {
        // Taken after the set-up, so the growth covers the cycles alone: 9 000 before and 9 200
        // after gives 200.
        antes = residentKiB();
        for (int i = 0; i < ciclos; ++i) t.Executa();
        depois = residentKiB();
    }
    // The resident size belongs to the whole process, so the second case's figure also includes
    // whatever the first left behind.
    state.counters["rss_kib"] = double(depois);
    state.counters["rss_growth_kib"] = double(depois - antes);
    std::filesystem::remove_all(dir);
}

BENCHMARK(BM_ResidentAfterCycles)
    ->Arg(talvery::bench::sized(5, 1))
    ->Arg(talvery::bench::sized(50, 2))
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
