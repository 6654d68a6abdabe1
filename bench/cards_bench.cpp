// The card list of one sale, ConsultaCartoes, called for each of 10 000 sales of two cards
// against a raw libpq prepared statement reading the same columns into a plain struct, in the
// same run, on the tests' throw-away cluster with the site schema. The data access's figure
// includes the class-word translation of every call. The goal is at least 0.7 of the raw rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/prices/cartao_dao.hpp"
#include "model/prices/registry.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

// The seed and both loops derive from this count: 2 * kSales cards are stored and sales 1 to
// kSales are looked up, so a full pass has to read 2 * kSales rows.
const int kSales = sized(10'000, 100);

db::Connection seededDatabase() {
    db::Connection conn = bench::siteDatabase("cards_bench");
    // The integer division (g + 1) / 2 pairs the cards: g = 1 and 2 give sale 1, g = 3 and 4 give
    // sale 2, and the last, g = 2 * kSales, gives sale kSales.
    conn.exec(
        "insert into cartes (controle, autoriza, bompa, valor, codadm, docu, car_fl_enviado,"
        " car_fl_tipo_transacao, numero_vale, cd_prepago, car_fl_tipo_inclusao, movto,"
        " car_ds_nsu, car_ds_doc_troca_valores, matricula, car_cd_administradora,"
        " car_cd_servico, codcli, turno, pdv)"
        " select g, 'AUT' || g, '2025-04-10', 25.5, 'A' || (g % 7), (g + 1) / 2, 'N', 'C', 0,"
        " 0, 'P', '2025-03-10', 'NSU' || g, null, '0007', 0, 0, 'C' || (g % 50), 1, '001'"
        " from generate_series(1, $1) g",
        {std::to_string(2 * kSales)});
    conn.exec("create index if not exists cartes_docu_bench on cartes (docu)");
    // PostgreSQL refuses VACUUM inside a transaction block, so no transaction may be open here.
    // The fresh statistics let the planner judge the new index on docu.
    conn.exec("VACUUM ANALYZE cartes");
    return conn;
}

// Built on the first call and shared by both cases, so they read the same rows over the same
// connection.
db::Connection& session() {
    static db::Connection conn = [] {
        model::registerPricesEntities(persistence::EntityRegistry::global());
        return seededDatabase();
    }();
    return conn;
}

struct RawCard {
    int controle = 0;
    std::string autoriza, bompa;
    double valor = 0;
    std::string codadm, docu, enviado, tipoTransacao;
    long long numeroVale = 0;
    int prepago = 0;
    std::string tipoInclusao, movto, nsu, docTroca, matricula;
    int administradora = 0, servico = 0;
    std::string codcli, turno, pdv;
};

// rawCartoes() reads these columns by position, 0 to 19, so a change in their order has to be made
// there as well.
const char* kRawSelect =
    "select controle, autoriza, bompa, valor, codadm, docu, car_fl_enviado,"
    " car_fl_tipo_transacao, numero_vale, cd_prepago, car_fl_tipo_inclusao, movto, car_ds_nsu,"
    " car_ds_doc_troca_valores, matricula, car_cd_administradora, car_cd_servico, codcli,"
    " turno, pdv from cartes where docu = $1";

// The statement "cartoes" must already be prepared on this connection. Results come in text
// format, which is why numbers are parsed below.
std::vector<RawCard> rawCartoes(PGconn* pg, const std::string& venda) {
    const char* values[] = {venda.c_str()};
    PGresult* r = PQexecPrepared(pg, "cartoes", 1, values, nullptr, nullptr, 0);
    check(r, "select");
    const int rows = PQntuples(r);
    std::vector<RawCard> out(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        // For a SQL NULL libpq gives an empty value of length 0, so the null
        // car_ds_doc_troca_valores of the seed becomes an empty string.
        auto text = [&](int c) { return std::string(PQgetvalue(r, i, c), PQgetlength(r, i, c)); };
        // On an empty value from_chars leaves v untouched, so the field keeps the 0 it was
        // initialised with.
        auto integer = [&](int c, auto& v) {
            const char* p = PQgetvalue(r, i, c);
            std::from_chars(p, p + PQgetlength(r, i, c), v);
        };
        RawCard& k = out[static_cast<std::size_t>(i)];
        integer(0, k.controle);
        k.autoriza = text(1);
        k.bompa = text(2);
        const char* v = PQgetvalue(r, i, 3);
        std::from_chars(v, v + PQgetlength(r, i, 3), k.valor);
        k.codadm = text(4);
        k.docu = text(5);
        k.enviado = text(6);
        k.tipoTransacao = text(7);
        integer(8, k.numeroVale);
        integer(9, k.prepago);
        k.tipoInclusao = text(10);
        k.movto = text(11);
        k.nsu = text(12);
        k.docTroca = text(13);
        k.matricula = text(14);
        integer(15, k.administradora);
        integer(16, k.servico);
        k.codcli = text(17);
        k.turno = text(18);
        k.pdv = text(19);
    }
    // The values point into the result, so it may be freed only now that they are all copied or
    // parsed.
    PQclear(r);
    return out;
}

// Set by the raw case and read by the data access case; it stays 0 when the raw case has not run,
// and vs_raw is then left out.
double rawRate = 0;

void BM_RawCartoesPorVenda(benchmark::State& state) {
    PGconn* pg = session().get();
    // A statement name can be prepared only once per database session, and the benchmark library
    // may call this function again, hence the static guard.
    static const bool prepared = [&] {
        PGresult* r = PQprepare(pg, "cartoes", kRawSelect, 0, nullptr);
        check(r, "prepare");
        PQclear(r);
        return true;
    }();
    (void)prepared;
    for (auto _ : state) {
        std::size_t rows = 0;
        const double seconds = timed([&] {
            for (int venda = 1; venda <= kSales; ++venda) {
                rows += rawCartoes(pg, std::to_string(venda)).size();
            }
        });
        // Checked outside the timed stretch; a lookup that found too few or too many cards fails
        // the case instead of giving a figure.
        if (rows != static_cast<std::size_t>(2 * kSales))
            state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        rawRate = kSales / seconds;
        state.counters["sales_per_s"] = rawRate;
    }
}

void BM_DaoConsultaCartoes(benchmark::State& state) {
    std::size_t loggedBytes = 0;
    // The log callback just adds up lengths, so no file write enters the figure.
    persistence::ScopedLocalContext context(
        session(), [&](std::string_view text) { loggedBytes += text.size(); });
    for (auto _ : state) {
        std::size_t rows = 0;
        const double seconds = timed([&] {
            for (int venda = 1; venda <= kSales; ++venda) {
                rows += model::TCartaoDao::ConsultaCartoes(std::to_string(venda)).size();
            }
        });
        if (rows != static_cast<std::size_t>(2 * kSales))
            state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        const double rate = kSales / seconds;
        state.counters["sales_per_s"] = rate;
        // With 5000 sales per second raw and 4000 here the ratio is 0.8, above the goal of 0.7.
        if (rawRate > 0) state.counters["vs_raw"] = rate / rawRate;
    }
}

// Order matters: the data access case compares with the raw case run just before it.
BENCHMARK(BM_RawCartoesPorVenda)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoConsultaCartoes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
