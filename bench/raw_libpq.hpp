// What the benchmarks that race the data access against raw libpq share: a result check that
// stops the run on a failed statement, and a steady-clock timer for one pass.
#pragma once

#include <libpq-fe.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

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

// `n` in decimal digits, zero-padded on the left to `width`: the site's local codes.
inline std::string padded(int n, std::size_t width) {
    std::string t = std::to_string(n);
    return t.size() < width ? std::string(width - t.size(), '0') + t : t;
}

// Drops the named prepared statements.
inline void deallocate(PGconn* pg, std::initializer_list<const char*> names) {
    for (const char* name : names) PQclear(PQexec(pg, (std::string("DEALLOCATE ") + name).c_str()));
}

// "($1,...,$n),(...)" for `rows` rows of `columns` values: a multi-row INSERT's VALUES.
inline std::string rowPlaceholders(int rows, int columns) {
    std::string out;
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        out += r ? ",(" : "(";
        for (int c = 0; c < columns; ++c) out += (c ? ",$" : "$") + std::to_string(++n);
        out += ")";
    }
    return out;
}

// The result of the prepared statement `name` run with `values` (an empty optional is SQL NULL);
// the caller clears it. A failure stops the run.
inline PGresult* runPrepared(PGconn* pg, const char* name,
                             const std::vector<std::optional<std::string>>& values) {
    std::vector<const char*> ptrs;
    ptrs.reserve(values.size());
    for (const auto& v : values) ptrs.push_back(v ? v->c_str() : nullptr);
    PGresult* r = PQexecPrepared(pg, name, static_cast<int>(ptrs.size()), ptrs.data(), nullptr,
                                 nullptr, 0);
    check(r, name);
    return r;
}

// One column value as a hand-written reader keeps it: numbers and flags converted by the
// column's server type, any other value copied as text.
struct RawValue {
    bool null = true;
    double number = 0;
    std::string text;
};
using RawRow = std::vector<RawValue>;

// Every row of `r`, each value converted as RawValue says.
inline std::vector<RawRow> rawRows(PGresult* r) {
    constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
                  kNumeric = 1700;
    const int rows = PQntuples(r);
    const int columns = PQnfields(r);
    std::vector<Oid> types(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) types[static_cast<std::size_t>(c)] = PQftype(r, c);
    std::vector<RawRow> out(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        RawRow& row = out[static_cast<std::size_t>(i)];
        row.resize(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(r, i, c)) continue;
            RawValue& v = row[static_cast<std::size_t>(c)];
            v.null = false;
            const char* p = PQgetvalue(r, i, c);
            const int length = PQgetlength(r, i, c);
            switch (types[static_cast<std::size_t>(c)]) {
                case kBool: v.number = p[0] == 't'; break;
                case kInt8:
                case kInt2:
                case kInt4:
                case kFloat4:
                case kFloat8:
                case kNumeric: std::from_chars(p, p + length, v.number); break;
                default: v.text.assign(p, static_cast<std::size_t>(length));
            }
        }
    }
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
