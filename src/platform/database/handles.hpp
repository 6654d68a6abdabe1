// Move-only owners of libpq's connection and result handles.
#pragma once

#include <libpq-fe.h>

#include <memory>

namespace talvery::db {

struct PgConnDeleter {
    void operator()(PGconn* conn) const noexcept { PQfinish(conn); }
};

struct PgResultDeleter {
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};

// Memory libpq hands out with PQfreemem (escaped identifiers, password verifiers).
struct PgMemDeleter {
    void operator()(char* mem) const noexcept { PQfreemem(mem); }
};

using ConnHandle = std::unique_ptr<PGconn, PgConnDeleter>;
using ResultHandle = std::unique_ptr<PGresult, PgResultDeleter>;
using PgMemHandle = std::unique_ptr<char, PgMemDeleter>;

}  // namespace talvery::db
