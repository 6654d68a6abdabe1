// What the benchmarks of a download step share: the service's data module in a throw-away log
// folder pointed at the stand-in, one logged call of the step, the hourly log's size, and the
// raw libpq reference that replaces a table with one DELETE and one COPY.
#pragma once

#include <libpq-fe.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "framework/persistence/local_context.hpp"
#include "raw_libpq.hpp"
#include "service/dm_principal.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::bench {

// Bytes of every hourly log file under `raiz`.
inline std::uintmax_t bytesDeLog(const std::filesystem::path& raiz) {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz, ec)) {
        if (e.is_regular_file(ec) && e.path().extension() == ".txt") total += e.file_size(ec);
    }
    return total;
}

// The data module on database `banco` of the tests' cluster, talking to the stand-in at `url`,
// its logs in a folder removed with it.
struct ModuloDeDados {
    ModuloDeDados(const char* banco, const std::string& url) {
        std::string dir = "/tmp/talvery-download-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        raiz = dir;
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz));
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params(banco));
        dmp->isPostgresSql = true;
        auto& c = dmp->JsonConnection1;
        c.Local = url;
        c.Servidor = url;
        c.Servico = cloud::TServidor::servicoLocal;
    }
    ~ModuloDeDados() {
        std::error_code ignorado;
        std::filesystem::remove_all(raiz, ignorado);
    }

    // Seconds one call of `passo` took; the data access logs every statement to the hourly
    // log, as in the service.
    template <class Passo>
    double chamar(const Passo& passo) {
        return timed([&] {
            persistence::ScopedLocalContext contexto(
                dmp->Conect, [this](std::string_view t) { dmp->logRetorno(t); });
            passo();
        });
    }

    std::filesystem::path raiz;
    std::unique_ptr<service::Tdmp> dmp;
};

inline void exec(PGconn* pg, const char* sql) {
    PGresult* r = PQexec(pg, sql);
    check(r, sql);
    PQclear(r);
}

// `tabela` emptied by one DELETE and refilled with the COPY text `linhas` into `colunas`, in
// one transaction.
inline void substituirPorCopy(PGconn* pg, const std::string& tabela, const std::string& colunas,
                              const std::string& linhas) {
    exec(pg, "begin");
    exec(pg, ("delete from " + tabela).c_str());
    PGresult* r = PQexec(pg, ("copy " + tabela + " (" + colunas + ") from stdin").c_str());
    if (PQresultStatus(r) != PGRES_COPY_IN) std::abort();
    PQclear(r);
    if (PQputCopyData(pg, linhas.data(), static_cast<int>(linhas.size())) != 1 ||
        PQputCopyEnd(pg, nullptr) != 1) {
        std::abort();
    }
    r = PQgetResult(pg);
    check(r, "copy");
    PQclear(r);
    while ((r = PQgetResult(pg)) != nullptr) PQclear(r);
    exec(pg, "commit");
}

}  // namespace talvery::bench
