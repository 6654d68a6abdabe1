// Replacing a 10 000-entry blacklist as the blacklist step does it (the stored list read, one
// DELETE per stored row by its tax number, one INSERT per entry, all in one transaction) through
// the data-access classes against the same statements as raw libpq prepared statements, and the
// same replacement with the generic list forms (one DELETE over the numbers read, one list
// INSERT). Runs on the tests' throw-away PostgreSQL cluster; the goal is at least 0.7 of raw
// throughput.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/customers/cliente_lista_negra_dao.hpp"
#include "model/customers/registry.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

using model::TClienteListaNegra;
using model::TClienteListaNegraDao;

const int kEntries = sized(10'000, 100);

struct Session {
    Session() : conn(siteDatabase("blacklist_bench")) {
        // The site table is keyed on its serial and has no index on the tax number, so every
        // per-number DELETE would scan the table; both sides get the index so that the figures
        // compare the data access, not the scans.
        conn.exec("create index pessoa_lista_negra_bench_cnpj on pessoa_lista_negra (cln_ds_cnpj_cpf)");
        model::registerCustomerEntities(persistence::EntityRegistry::global());
    }
    db::Connection conn;
};

// The cloud's list, as the step holds it after loading the reply.
TClienteListaNegraDao::List replyEntries() {
    TClienteListaNegraDao::List out;
    out.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        auto e = std::make_unique<TClienteListaNegra>();
        e->cln_ds_cnpj_cpf = std::to_string(10'000'000'000'000LL + i);
        e->cln_ds_observacao = "Bloqueado pela matriz " + std::to_string(i);
        out.push_back(std::move(e));
    }
    return out;
}

void replaceOneByOne(const TClienteListaNegraDao::List& entries) {
    for (const auto& stored : TClienteListaNegraDao::consultarTodos()) {
        TClienteListaNegraDao::excluir(*stored);
    }
    for (const auto& e : entries) TClienteListaNegraDao::incluir(*e, false);
}

void replaceWithListForms(const TClienteListaNegraDao::List& entries) {
    TClienteListaNegraDao::excluir(TClienteListaNegraDao::consultarTodos());
    TClienteListaNegraDao::incluir(entries, false);
}

// Every side starts from a stored list of the same entries.
Session& session() {
    static Session s;
    static const bool primed = [] {
        persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
        replaceWithListForms(replyEntries());
        return true;
    }();
    (void)primed;
    return s;
}

void finish(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["replacements_per_s"] = 1 / seconds;
}

template <void (*Replace)(const TClienteListaNegraDao::List&)>
void BM_Dao(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        const auto entries = replyEntries();
        finish(state, timed([&] {
                   db::Transaction tx(s.conn);
                   Replace(entries);
                   tx.commit();
               }));
    }
}

void BM_ReplaceBlacklistDao(benchmark::State& state) { BM_Dao<replaceOneByOne>(state); }
void BM_ReplaceBlacklistDaoListForms(benchmark::State& state) {
    BM_Dao<replaceWithListForms>(state);
}

void prepare(PGconn* pg, const char* name, const char* sql) {
    PGresult* r = PQprepare(pg, name, sql, 0, nullptr);
    check(r, "prepare");
    PQclear(r);
}

PGresult* run(PGconn* pg, const char* name, std::initializer_list<const char*> values) {
    const std::vector<const char*> p(values);
    PGresult* r =
        PQexecPrepared(pg, name, static_cast<int>(p.size()), p.data(), nullptr, nullptr, 0);
    check(r, name);
    return r;
}

void BM_ReplaceBlacklistRaw(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    prepare(pg, "read", "SELECT cln_ds_cnpj_cpf, cln_ds_observacao FROM pessoa_lista_negra");
    prepare(pg, "delete", "DELETE FROM pessoa_lista_negra WHERE cln_ds_cnpj_cpf = $1");
    prepare(pg, "insert",
            "INSERT INTO pessoa_lista_negra (cln_ds_cnpj_cpf, cln_ds_observacao) VALUES ($1, $2)");
    for (auto _ : state) {
        const auto entries = replyEntries();
        finish(state, timed([&] {
                   PQclear(PQexec(pg, "BEGIN"));
                   PGresult* r = run(pg, "read", {});
                   TClienteListaNegraDao::List stored;
                   for (int i = 0; i < PQntuples(r); ++i) {
                       auto e = std::make_unique<TClienteListaNegra>();
                       e->cln_ds_cnpj_cpf = PQgetvalue(r, i, 0);
                       e->cln_ds_observacao = PQgetvalue(r, i, 1);
                       stored.push_back(std::move(e));
                   }
                   PQclear(r);
                   for (const auto& e : stored) {
                       PQclear(run(pg, "delete", {e->cln_ds_cnpj_cpf.c_str()}));
                   }
                   for (const auto& e : entries) {
                       const char* note =
                           e->cln_ds_observacao.empty() ? nullptr : e->cln_ds_observacao.c_str();
                       PQclear(run(pg, "insert", {e->cln_ds_cnpj_cpf.c_str(), note}));
                   }
                   r = PQexec(pg, "COMMIT");
                   check(r, "commit");
                   PQclear(r);
               }));
    }
    PQclear(PQexec(pg, "DEALLOCATE ALL"));
}

BENCHMARK(BM_ReplaceBlacklistRaw)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceBlacklistDao)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceBlacklistDaoListForms)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
