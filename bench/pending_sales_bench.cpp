// The pending-sales list of the upload, ConsultarVendasPendentes, with 1 000 pending sales
// among 10 000 and then among 100 000 sent ones, with the sale table's indexes, against the
// same statement read through raw libpq (every column's text of every row) in the same run.
// Goals: ten times the history costs under twice the time; our list at least 0.7 of raw.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/sales/registry.hpp"
#include "model/sales/venda_dao.hpp"
#include "model/tills/registry.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

const int kPendentes = sized(1'000, 50);
// The sent history: the first figure's, then grown to the second's.
const int kHistorico = sized(10'000, 200);
const int kHistoricoGrande = sized(100'000, 2'000);

// Sent sales numbered from `from` on: 100 a till (day, shift 1, terminal 001).
void sent(db::Connection& conn, int from, int count) {
    const std::vector<db::Param> range = {std::to_string(from), std::to_string(from + count - 1)};
    conn.exec(
        "insert into fechacaixa (dtmov, turno, codpdv, fechado, integracaoweb)"
        " select distinct date '2020-01-01' + (g / 100), 1, '001', 'S', 'S'"
        " from generate_series($1::int, $2::int) g",
        range);
    conn.exec(
        "insert into pedido (codi, pdv, turno, dtem, integracaoweb, ven_cd_venda,"
        " ven_fl_pedido_finalizado, ven_ds_modelo, valortotal, idecf, ven_ts_venda)"
        " select g::text, '001', '1', date '2020-01-01' + (g / 100), 'S', g, 'S',"
        " case when g % 2 = 0 then '65' end, 10 + g % 90, 1,"
        " timestamp '2020-01-01' + g * interval '1 minute'"
        " from generate_series($1::int, $2::int) g",
        range);
    conn.exec(
        "insert into nfce (nfc_cd_pedido, nfc_fl_status) select g::text, 'A'"
        " from generate_series($1::int, $2::int) g where g % 2 = 0",
        range);
}

db::Connection& session() {
    static db::Connection conn = [] {
        model::registerSalesEntities(persistence::EntityRegistry::global());
        // The pending selection asks whether a sale's till is still waiting for its registration.
        model::registerTillsEntities(persistence::EntityRegistry::global());
        db::Connection c = bench::siteDatabase("pending_sales_bench");
        // The pending sales: today's open till of terminal 002, registered with the cloud, half of
        // model 65 authorised.
        c.exec(
            "insert into pdv (idt, codpdv, tipo) values (1, '001', 'P'), (2, '002', 'P');"
            "insert into fechacaixa (idt, dtmov, turno, codpdv, fechado, integracaoweb)"
            " values (5, '2026-12-01', 1, '002', 'N', 'N')");
        const std::vector<db::Param> n = {std::to_string(kPendentes)};
        c.exec(
            "insert into pedido (codi, pdv, turno, dtem, integracaoweb, ven_fl_pedido_finalizado,"
            " ven_ds_modelo, valortotal, idecf, ven_ts_venda)"
            " select (9000000 + g)::text, '002', '1', '2026-12-01', 'N', 'S',"
            " case when g % 2 = 0 then '65' end, 25, 2,"
            " timestamp '2026-12-01 06:00' + g * interval '1 second'"
            " from generate_series(1, $1::int) g",
            n);
        c.exec(
            "insert into nfce (nfc_cd_pedido, nfc_fl_status) select (9000000 + g)::text, 'A'"
            " from generate_series(1, $1::int) g where g % 2 = 0",
            n);
        sent(c, 1, kHistorico);
        c.exec("VACUUM ANALYZE");
        return c;
    }();
    return conn;
}

// From the first history to the large one, once.
void historico100k() {
    static const bool done = [] {
        sent(session(), kHistorico + 1, kHistoricoGrande - kHistorico);
        session().exec("VACUUM ANALYZE");
        return true;
    }();
    (void)done;
}

// The statement as the data access runs it, the company flag rendered in.
const std::string& statement() {
    static const std::string sql = [] {
        std::string text;
        persistence::ScopedLocalContext context(session(), [&](std::string_view line) {
            if (line.starts_with("select PEDIDO.*")) text = std::string(line);
        });
        model::TVendaDao::ConsultarVendasPendentes();
        return text;
    }();
    return sql;
}

// The raw side's statement is prepared once, as the data access prepares its own.
std::size_t rawPendentes(PGconn* pg) {
    static const bool prepared = [&] {
        prepare(pg, "pendentes", statement());
        return true;
    }();
    (void)prepared;
    PGresult* r = PQexecPrepared(pg, "pendentes", 0, nullptr, nullptr, nullptr, 0);
    check(r, "pending sales");
    const int rows = PQntuples(r);
    const int columns = PQnfields(r);
    std::vector<std::vector<std::string>> out(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        auto& row = out[static_cast<std::size_t>(i)];
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            row.emplace_back(PQgetvalue(r, i, c), static_cast<std::size_t>(PQgetlength(r, i, c)));
        }
    }
    PQclear(r);
    return out.size();
}

double rawSeconds = 0;
double daoSeconds10k = 0;

void BM_RawPendentes(benchmark::State& state, bool large) {
    if (large) historico100k();
    PGconn* pg = session().get();
    for (auto _ : state) {
        std::size_t rows = 0;
        const double seconds = timed([&] { rows = rawPendentes(pg); });
        if (rows != static_cast<std::size_t>(kPendentes))
            state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        rawSeconds = seconds;
    }
}

void BM_DaoPendentes(benchmark::State& state, bool large) {
    if (large) historico100k();
    persistence::ScopedLocalContext context(session(), [](std::string_view) {});
    for (auto _ : state) {
        std::size_t rows = 0;
        const double seconds =
            timed([&] { rows = model::TVendaDao::ConsultarVendasPendentes().size(); });
        if (rows != static_cast<std::size_t>(kPendentes))
            state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        if (rawSeconds > 0) state.counters["vs_raw"] = rawSeconds / seconds;
        if (!large) daoSeconds10k = seconds;
        if (large && daoSeconds10k > 0) state.counters["vs_10k"] = seconds / daoSeconds10k;
    }
}

// Order matters: each data-access case compares with the raw case just before it, and the
// 100 000 cases grow the history once, after the 10 000 ones.
BENCHMARK_CAPTURE(BM_RawPendentes, sent_10k, false)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DaoPendentes, sent_10k, false)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RawPendentes, sent_100k, true)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DaoPendentes, sent_100k, true)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
