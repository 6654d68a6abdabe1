// The pending-fueling list of the upload, getAbastecimentosPendentes, over 10 000 pending rows
// against raw libpq reading the same 27 columns into a plain struct, in the same run, on the
// tests' throw-away cluster with the site schema. The goal is at least 0.7 of the raw rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/fuel/abastecimento_dao.hpp"
#include "model/fuel/registry.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

// Used both to seed the table and to check what each reader returns.
const int kRows = sized(10'000, 100);

// The site schema: base tables, then every list entry the server accepts.
db::Connection seededDatabase() {
    db::Connection conn = bench::siteDatabase("fuel_pending_bench");
    // Seeding only: the duplicate check of every insert would scan the table each time.
    conn.exec("ALTER TABLE abastecimentos DISABLE TRIGGER USER");
    // Every row must pass the pending filter: imprimiu is null throughout, and vintoraweb is 'N'
    // for even g and null for odd g, so both arms of the condition are used. For g = 31 the row
    // has 21 litres, a total of 121.59, pump '07', shift 2 and a closing meter of 100790.5.
    conn.exec(
        "insert into abastecimentos (controle, pu, litros, total, codcb, hora, data, datafiscal,"
        " encerrante, ei, idfrentista, string_full, imprimiu, md5, bomba, tanque, codpro,"
        " codprooriginal, codpdv, aba_cd_id_descontinuidade, turno, vintoraweb,"
        " abt_vl_preco_cadastro, abt_ds_cartao_1, abt_ds_cartao_2, abt_ds_cartao_preco,"
        " abt_ds_placa)"
        " select g, 5.79, 20 + g % 30, (20 + g % 30) * 5.79, 'B' || (g % 12), '14:30:00',"
        " '2025-03-10', '2025-03-10', 100000 + g * 25.5, 100000 + g * 25.5 - 20, '0007',"
        " 'BICO' || g || ';000123;20,000;5,790', null, md5(g::text), lpad((g % 12)::text, 2, '0'),"
        " '01', '00012', '00012', '001', null, g % 3 + 1,"
        " case when g % 2 = 0 then 'N' end, 5.79, null, null, null, 'ABC1D23'"
        " from generate_series(1, $1) g",
        {std::to_string(kRows)});
    // The disabled state is stored with the table and would outlast the seeding.
    conn.exec("ALTER TABLE abastecimentos ENABLE TRIGGER USER");
    // Gives the planner statistics and settles the new rows' visibility, so that the first timed
    // select does not pay for it.
    conn.exec("VACUUM ANALYZE abastecimentos");
    return conn;
}

// Registration and seeding happen once, on the first call. The cases make that call before their
// loops, so it is never timed, and all of them read through this one connection.
db::Connection& session() {
    static db::Connection conn = [] {
        model::registerFuelEntities(persistence::EntityRegistry::global());
        return seededDatabase();
    }();
    return conn;
}

// What a hand-written reader fills: the 27 stored columns in plain members.
struct RawFueling {
    // Plain members cannot tell null from empty: a null text column ends up as an empty string and
    // a null number as 0.
    int controle = 0;
    double pu = 0, litros = 0, total = 0;
    std::string codcb;
    double hora = 0, data = 0, datafiscal = 0;
    double encerrante = 0, ei = 0;
    std::string idfrentista, stringFull, imprimiu, md5, bomba, tanque, codpro, codprooriginal,
        codpdv;
    int descontinuidade = 0;
    std::string turno, vintoraweb;
    double precoCadastro = 0;
    std::string cartao1, cartao2, cartaoPreco, placa;
};

// A column's position here is the number given to the readers in rawPendentes, such as 19 for
// aba_cd_id_descontinuidade. Reordering the list means renumbering the assignments there.
constexpr std::array<const char*, 27> kColumns = {
    "controle", "pu", "litros", "total", "codcb", "hora", "data", "datafiscal", "encerrante",
    "ei", "idfrentista", "string_full", "imprimiu", "md5", "bomba", "tanque", "codpro",
    "codprooriginal", "codpdv", "aba_cd_id_descontinuidade", "turno", "vintoraweb",
    "abt_vl_preco_cadastro", "abt_ds_cartao_1", "abt_ds_cartao_2", "abt_ds_cartao_preco",
    "abt_ds_placa"};

const char* kRawSelect =
    "select controle, pu, litros, total, codcb, hora, data, datafiscal, encerrante, ei,"
    " idfrentista, string_full, imprimiu, md5, bomba, tanque, codpro, codprooriginal, codpdv,"
    " aba_cd_id_descontinuidade, turno, vintoraweb, abt_vl_preco_cadastro, abt_ds_cartao_1,"
    " abt_ds_cartao_2, abt_ds_cartao_preco, abt_ds_placa from abastecimentos"
    " where imprimiu is null and (vintoraweb is null or vintoraweb = 'N')";

// The data access's own statement: every column of the table, of which the 27 are read.
const char* kRawSelectStar =
    "select * from abastecimentos"
    " where imprimiu is null and (vintoraweb is null or vintoraweb = 'N')";

// Reads the whole result in text form, then converts it row by row into a vector sized in advance.
// A failed select ends the program, so no rate comes from a partial read.
std::vector<RawFueling> rawPendentes(PGconn* pg, const char* sql) {
    PGresult* r = PQexec(pg, sql);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "select: %s\n", PQresultErrorMessage(r));
        std::abort();
    }
    const int rows = PQntuples(r);
    std::vector<RawFueling> out(static_cast<std::size_t>(rows));
    std::array<int, 27> at{};
    // Positions are looked up by name once per query, not per row. That lets the same code serve
    // both selects, as the table's own column order may differ from the list.
    for (int c = 0; c < 27; ++c) at[static_cast<std::size_t>(c)] = PQfnumber(r, kColumns[static_cast<std::size_t>(c)]);
    for (int i = 0; i < rows; ++i) {
        auto text = [&](int n) {
            const int c = at[static_cast<std::size_t>(n)];
            return std::string(PQgetvalue(r, i, c), PQgetlength(r, i, c));
        };
        auto integer = [&](int n) {
            const int c = at[static_cast<std::size_t>(n)];
            int v = 0;
            const char* p = PQgetvalue(r, i, c);
            // For a null, libpq returns an empty text; from_chars then finds no digits and leaves
            // v at 0.
            std::from_chars(p, p + PQgetlength(r, i, c), v);
            return v;
        };
        auto number = [&](int n) {
            const int c = at[static_cast<std::size_t>(n)];
            double v = 0;
            const char* p = PQgetvalue(r, i, c);
            std::from_chars(p, p + PQgetlength(r, i, c), v);
            return v;
        };
        auto day = [&](int n) {
            const int c = at[static_cast<std::size_t>(n)];
            DateTimeParts parts;
            // Expects ISO text: 2025-03-10 gives year 2025, month 3, day 10. The time parts keep
            // their defaults, as the date parts do in clock.
            std::sscanf(PQgetvalue(r, i, c), "%d-%d-%d", &parts.year, &parts.month, &parts.day);
            return encodeDateTime(parts);
        };
        auto clock = [&](int n) {
            const int c = at[static_cast<std::size_t>(n)];
            DateTimeParts parts;
            std::sscanf(PQgetvalue(r, i, c), "%d:%d:%d", &parts.hour, &parts.minute,
                        &parts.second);
            return encodeDateTime(parts);
        };
        RawFueling& f = out[static_cast<std::size_t>(i)];
        f.controle = integer(0);
        f.pu = number(1);
        f.litros = number(2);
        f.total = number(3);
        f.codcb = text(4);
        f.hora = clock(5);
        f.data = day(6);
        f.datafiscal = day(7);
        f.encerrante = number(8);
        f.ei = number(9);
        f.idfrentista = text(10);
        f.stringFull = text(11);
        f.imprimiu = text(12);
        f.md5 = text(13);
        f.bomba = text(14);
        f.tanque = text(15);
        f.codpro = text(16);
        f.codprooriginal = text(17);
        f.codpdv = text(18);
        f.descontinuidade = integer(19);
        f.turno = text(20);
        f.vintoraweb = text(21);
        f.precoCadastro = number(22);
        f.cartao1 = text(23);
        f.cartao2 = text(24);
        f.cartaoPreco = text(25);
        f.placa = text(26);
    }
    // The values pointed into this result until now; the rows hold their own copies, so it can be
    // released before returning.
    PQclear(r);
    return out;
}

template <class F>
double timed(F&& f) {
    // A steady clock, so that an adjustment of the system time cannot distort a span.
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Rate of the latest raw case, which BM_DaoPendentes divides by. It stays 0 when no raw case has
// run.
double rawRate = 0;

void rawCase(benchmark::State& state, const char* sql) {
    PGconn* pg = session().get();
    for (auto _ : state) {
        std::size_t rows = 0;
        // Only the size leaves the lambda, so freeing the rows is timed too, here and in the data
        // access case alike.
        const double seconds = timed([&] { rows = rawPendentes(pg, sql).size(); });
        if (rows != static_cast<std::size_t>(kRows)) state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        rawRate = static_cast<double>(rows) / seconds;
        state.counters["rows_per_s"] = rawRate;
    }
}

void BM_RawPendentes(benchmark::State& state) { rawCase(state, kRawSelect); }
void BM_RawPendentesSelectStar(benchmark::State& state) { rawCase(state, kRawSelectStar); }

void BM_DaoPendentes(benchmark::State& state) {
    // Declared before the context, whose sink refers to it, so it outlives the sink. Statements
    // are only measured for length, which keeps log writing out of the timing.
    std::size_t loggedBytes = 0;
    persistence::ScopedLocalContext context(
        session(), [&](std::string_view text) { loggedBytes += text.size(); });
    for (auto _ : state) {
        std::size_t rows = 0;
        const double seconds =
            timed([&] { rows = model::TAbastecimentoDao::getAbastecimentosPendentes().size(); });
        if (rows != static_cast<std::size_t>(kRows)) state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        const double rate = static_cast<double>(rows) / seconds;
        state.counters["rows_per_s"] = rate;
        // At 80 000 rows per second against a raw 100 000 this shows 0.8; without a raw rate the
        // counter is left out.
        if (rawRate > 0) state.counters["vs_raw"] = rate / rawRate;
    }
}

// Order matters: the data access case compares with the raw case run just before it.
BENCHMARK(BM_RawPendentes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawPendentesSelectStar)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoPendentes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
