// Where a timed stretch spent its CPU. With every process pinned to one core, its time is the
// CPU of its parts: the timing thread (the step, or the reference's loop), the process's other
// threads (the stand-in's server) and the database server. Each is reported beside the time, so
// that a gap between two sides shows which side it is on.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/postgres_cluster.hpp"

namespace talvery::bench {

inline double segundosDe(const timeval& t) {
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

inline double cpuDe(int quem) {
    rusage r{};
    getrusage(quem, &r);
    return segundosDe(r.ru_utime) + segundosDe(r.ru_stime);
}

inline double cpuDaThread() { return cpuDe(RUSAGE_THREAD); }
inline double sistemaDaThread() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return segundosDe(r.ru_stime);
}
inline double cpuDoProcesso() { return cpuDe(RUSAGE_SELF); }

// Fields 4 and 14-17 of /proc/<pid>/stat: parent, user, system, and those of the children it
// has reaped.
inline std::optional<std::array<double, 5>> statDe(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string linha;
    if (!std::getline(in, linha)) return std::nullopt;
    const auto fim = linha.rfind(')');
    if (fim == std::string::npos) return std::nullopt;
    std::istringstream campos(linha.substr(fim + 2));
    std::vector<std::string> v;
    for (std::string c; campos >> c;) v.push_back(c);
    if (v.size() < 15) return std::nullopt;
    // v[0] is field 3 (state); v[1] field 4 (ppid); v[11..14] fields 14..17.
    return std::array<double, 5>{std::stod(v[1]), std::stod(v[11]), std::stod(v[12]),
                                 std::stod(v[13]), std::stod(v[14])};
}

// The database server's CPU so far, in seconds: the postmaster with the backends it reaped, and
// every live process it started.
inline double cpuDoServidor() {
    std::ifstream pidFile(test::PostgresCluster::instance().dataDir() / "postmaster.pid");
    std::string postmaster;
    if (!std::getline(pidFile, postmaster)) return 0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    double total = 0;
    if (const auto p = statDe(postmaster)) total += (*p)[1] + (*p)[2] + (*p)[3] + (*p)[4];
    const double pai = std::stod(postmaster);
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string nome = e.path().filename().string();
        if (nome.empty() || !std::isdigit(static_cast<unsigned char>(nome[0]))) continue;
        const auto p = statDe(nome);
        if (p && (*p)[0] == pai) total += (*p)[1] + (*p)[2];
    }
    return total / tick;
}

// Made where the stretch starts; relatar() at its end adds client_cpu_ms (the timing thread)
// with client_sys_ms (its part in the kernel), standin_cpu_ms (the process's other threads) and
// db_cpu_ms.
struct CpuDoTrecho {
    double cliente = cpuDaThread();
    double sistema = sistemaDaThread();
    double processo = cpuDoProcesso();
    double servidor = cpuDoServidor();

    void relatar(benchmark::State& state) const {
        const double doCliente = cpuDaThread() - cliente;
        state.counters["client_cpu_ms"] = doCliente * 1e3;
        state.counters["client_sys_ms"] = (sistemaDaThread() - sistema) * 1e3;
        state.counters["standin_cpu_ms"] = (cpuDoProcesso() - processo - doCliente) * 1e3;
        state.counters["db_cpu_ms"] = (cpuDoServidor() - servidor) * 1e3;
    }
};

}  // namespace talvery::bench
