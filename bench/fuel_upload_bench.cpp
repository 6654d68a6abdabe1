// The open-fueling upload, EnviarAbastecimentosPendentes, over 10 000 pending rows to the cloud
// stand-in (selection, one packet each with its log lines, the confirmation of each accepted
// row), against plain libcurl posts of the same bodies on one kept-alive handle plus raw libpq
// confirmations, in the same run, on the tests' throw-away cluster. Goal: at least 0.7 of the
// reference rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "cpu_split.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/fuel/registry.hpp"
#include "plain_curl.hpp"
#include "raw_libpq.hpp"
#include "service/dm_principal.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/fuel/sincronizacao_abastecimento.hpp"

namespace talvery::bench {

namespace {

// This is both the number of rows seeded and the number each run must find confirmed, so the
// seeding and the checks have to keep using the same constant.
const std::size_t kRows = static_cast<std::size_t>(sized(10'000, 50));
constexpr const char* kRoute = "TALVERY_PDV/INCLUIR_ABASTECIMENTO_PENDENTE";

struct Sessao {
    Sessao() {
        model::registerFuelEntities(persistence::EntityRegistry::global());
        conn = siteDatabase("fuel_upload_bench");
        seedPendingFuelings(conn, kRows);
        conn.exec("VACUUM ANALYZE abastecimentos");
        standin.routine("TALVERY_PDV", "INCLUIR_ABASTECIMENTO_PENDENTE",
                        standin::Reply::json(R"({"RET":0})"));

        // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable buffer; dir
        // holds the real directory name afterwards.
        std::string dir = "/tmp/talvery-fuel-upload-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        raiz = dir;
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz));
        // A second connection to the database that conn already uses. The step works through this
        // one, while resets, counts and the reference confirmations go through conn.
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params("fuel_upload_bench"));
        dmp->isPostgresSql = true;
        auto& c = dmp->JsonConnection1;
        c.Local = standin.baseUrl();
        c.Servidor = standin.baseUrl();
        c.Servico = cloud::TServidor::servicoLocal;
        // The bodies the reference posts: those of one run of the step.
        reabrir();
        enviar();
        for (const auto& r : standin.received("POST", kRoute)) corpos.push_back(r.body);
        // A short or doubled capture would make the two sides do different amounts of work, so the
        // program stops here instead of comparing them.
        if (corpos.size() != kRows) std::abort();
    }
    ~Sessao() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignorado;
        std::filesystem::remove_all(raiz, ignorado);
    }

    // Every fueling pending again, and the stand-in's record empty: outside the timing.
    void reabrir() {
        conn.exec("update abastecimentos set vintoraweb = 'N'");
        // The update above rewrites each row and leaves its old version dead. Vacuuming gives
        // every run a table in a similar state; PostgreSQL refuses VACUUM inside a transaction
        // block, so conn must not have one open.
        conn.exec("VACUUM ANALYZE abastecimentos");
        standin.clearReceived();
    }
    // The context lasts for this one call and sends its log lines to dmp's log, so the logging is
    // part of the measured time.
    void enviar() {
        persistence::ScopedLocalContext contexto(
            dmp->Conect, [this](std::string_view t) { dmp->logRetorno(t); });
        sync::EnviarAbastecimentosPendentes(*dmp);
    }
    // Counts through conn, a different session from the step's, so it sees a confirmation of the
    // step only once that is committed.
    std::size_t enviados() {
        return static_cast<std::size_t>(
            conn.exec("select count(*) from abastecimentos where vintoraweb = 'S'").getInt64(0, 0));
    }

    db::Connection conn;
    // Declared before dmp and so destroyed after it, since dmp is configured with this object's
    // URL.
    standin::CloudStandin standin;
    std::filesystem::path raiz;
    std::unique_ptr<service::Tdmp> dmp;
    std::vector<std::string> corpos;
};

// Built on the first call, which both benchmarks make before their timed loop, so the set-up is
// not measured.
Sessao& sessao() {
    static Sessao s;
    return s;
}

void BM_Referencia_CurlELibpq(benchmark::State& state) {
    Sessao& s = sessao();
    PGconn* pg = s.conn.get();
    // Prepared on the shared connection, which outlives this function; the deallocate at the end
    // frees the name for a later run.
    prepare(pg, "confirma", "update abastecimentos set vintoraweb = 'S' where controle = $1");
    PlainCurl curl;
    const std::string url = s.standin.baseUrl() + kRoute;
    for (auto _ : state) {
        state.PauseTiming();
        s.reabrir();
        state.ResumeTiming();
        const CpuDoTrecho cpu;
        const auto inicio = std::chrono::steady_clock::now();
        for (const std::string& corpo : s.corpos) {
            if (!curl.post(url, corpo)) {
                state.SkipWithError("curl failed");
                break;
            }
            // The controle is the packet's first member.
            const std::string controle =
                corpo.substr(corpo.find(':') + 1, corpo.find(',') - corpo.find(':') - 1);
            // For a body {"A":17,"B":2} the colon is at 4 and the comma at 7, so substr(5, 2)
            // gives 17. The pointer stays valid only while controle lives, that is, for this pass
            // of the loop.
            const char* valores[] = {controle.c_str()};
            PGresult* r = PQexecPrepared(pg, "confirma", 1, valores, nullptr, nullptr, 0);
            check(r, "confirma");
            PQclear(r);
        }
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        cpu.relatar(state);
        // UseManualTime makes the library report this value, so it must be set in each iteration.
        // With 10 000 rows in 2 s the counter below shows 5 000.
        state.SetIterationTime(segundos);
        state.counters["rows_per_s"] = kRows / segundos;
        if (s.enviados() != kRows) state.SkipWithError("not every row confirmed");
    }
    deallocate(pg, {"confirma"});
}

void BM_EnviarAbastecimentosPendentes(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        state.PauseTiming();
        s.reabrir();
        state.ResumeTiming();
        const CpuDoTrecho cpu;
        const auto inicio = std::chrono::steady_clock::now();
        s.enviar();
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        cpu.relatar(state);
        state.SetIterationTime(segundos);
        state.counters["rows_per_s"] = kRows / segundos;
        // Checked after the clock has stopped: a run that leaves rows unconfirmed is reported as
        // an error, not as a fast result.
        if (s.enviados() != kRows) state.SkipWithError("not every row confirmed");
    }
}

BENCHMARK(BM_Referencia_CurlELibpq)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnviarAbastecimentosPendentes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
