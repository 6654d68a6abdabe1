// What the benchmarks that race the data access against raw libpq share: a result check that
// stops the run on a failed statement, and a steady-clock timer for one pass.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace talvery::bench {

inline void check(PGresult* r, const char* what) {
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s: %s\n", what, PQresultErrorMessage(r));
        std::abort();
    }
}

// Seconds `f` took.
template <class F>
double timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace talvery::bench
