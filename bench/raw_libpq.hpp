// What the benchmarks that race the data access against raw libpq share: a result check that
// stops the run on a failed statement, and a steady-clock timer for one pass.
#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace talvery::bench {

inline void check(PGresult* r, const char* what) {
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s: %s\n", what, PQresultErrorMessage(r));
        std::abort();
    }
}

// A statement prepared under `name` on the connection; a failure stops the run.
inline void prepare(PGconn* pg, const char* name, const std::string& sql) {
    PGresult* r = PQprepare(pg, name, sql.c_str(), 0, nullptr);
    check(r, name);
    PQclear(r);
}

// The first row's value of `column` of the prepared one-parameter query `name`, empty without
// a row.
inline std::string lookup(PGconn* pg, const char* name, const std::string& key,
                          const char* column) {
    const char* values[] = {key.c_str()};
    PGresult* r = PQexecPrepared(pg, name, 1, values, nullptr, nullptr, 0);
    check(r, name);
    std::string out;
    if (PQntuples(r) > 0) out = PQgetvalue(r, 0, PQfnumber(r, column));
    PQclear(r);
    return out;
}

// Seconds `f` took.
template <class F>
double timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace talvery::bench
