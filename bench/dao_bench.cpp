// The generic data access against hand-written libpq prepared statements doing the same work:
// 100 000 inserts of a 20-column entity in one transaction, then 100 000 reads by key.
// Runs on the tests' throw-away PostgreSQL cluster; the goal is at least 0.7 of raw throughput.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/describe.hpp"
#include "framework/persistence/generic_dao.hpp"
#include "raw_libpq.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::bench {

namespace {

// Each case handles this many rows per iteration, so the rates and the logged bytes per operation
// divide by it, and the read loops ask for keys 1 to kRows.
const int kRows = sized(100'000, 1'000);
// Sizes RawRow's arrays and is the parameter count given to PQprepare and PQexecPrepared, so it
// must match the placeholders in kRawInsert.
constexpr int kColumns = 20;

// Mixes integers, 64-bit integers, text, doubles, a boolean, date and time types and a currency,
// so both sides pay for each kind of conversion. A new member needs its column in kTable, its
// TALVERY_PROP, its place in both raw statements and its index in rawParams and rawRead.
class TBenchVinte : public persistence::TGenericEntity {
    TALVERY_ENTITY(TBenchVinte)

    Integer bv_cd_codigo = 0;
    String bv_ds_nome;
    String bv_ds_fantasia;
    String bv_ds_endereco;
    String bv_ds_bairro;
    String bv_ds_obs;
    Integer bv_cd_cidade = 0;
    Integer bv_cd_grupo = 0;
    Integer bv_nr_qtde = 0;
    Integer bv_cd_pdv = 0;
    Int64 bv_nr_cnpj = 0;
    Int64 bv_nr_telefone = 0;
    Double bv_vl_preco = 0;
    Double bv_vl_custo = 0;
    Double bv_vl_desconto = 0;
    Boolean bv_bl_ativo = false;
    TDateTime bv_ts_alteracao;
    TDate bv_dt_cadastro;
    TTime bv_tm_abertura;
    Currency bv_vl_saldo;
};

// Ties each member to its column for the generic access. The markers on bv_cd_cidade and
// bv_vl_desconto have their hand-written counterpart in rawParams, which sends NULL when either is
// 0.
TALVERY_DESCRIBE(TBenchVinte, TableName("BENCH_VINTE"), KeyField("bv_cd_codigo"))
    TALVERY_PROP(bv_cd_codigo, FieldName("bv_cd_codigo"))
    TALVERY_PROP(bv_ds_nome, FieldName("bv_ds_nome"))
    TALVERY_PROP(bv_ds_fantasia, FieldName("bv_ds_fantasia"))
    TALVERY_PROP(bv_ds_endereco, FieldName("bv_ds_endereco"))
    TALVERY_PROP(bv_ds_bairro, FieldName("bv_ds_bairro"))
    TALVERY_PROP(bv_ds_obs, FieldName("bv_ds_obs"))
    TALVERY_PROP(bv_cd_cidade, ForeingKey(), FieldName("bv_cd_cidade"))
    TALVERY_PROP(bv_cd_grupo, FieldName("bv_cd_grupo"))
    TALVERY_PROP(bv_nr_qtde, FieldName("bv_nr_qtde"))
    TALVERY_PROP(bv_cd_pdv, FieldName("bv_cd_pdv"))
    TALVERY_PROP(bv_nr_cnpj, FieldName("bv_nr_cnpj"))
    TALVERY_PROP(bv_nr_telefone, FieldName("bv_nr_telefone"))
    TALVERY_PROP(bv_vl_preco, FieldName("bv_vl_preco"))
    TALVERY_PROP(bv_vl_custo, FieldName("bv_vl_custo"))
    TALVERY_PROP(bv_vl_desconto, ZeroIsNull(), FieldName("bv_vl_desconto"))
    TALVERY_PROP(bv_bl_ativo, FieldName("bv_bl_ativo"))
    TALVERY_PROP(bv_ts_alteracao, FieldName("bv_ts_alteracao"))
    TALVERY_PROP(bv_dt_cadastro, FieldName("bv_dt_cadastro"))
    TALVERY_PROP(bv_tm_abertura, FieldName("bv_tm_abertura"))
    TALVERY_PROP(bv_vl_saldo, FieldName("bv_vl_saldo"))
TALVERY_END_DESCRIBE

constexpr const char* kTable = R"sql(
CREATE TABLE BENCH_VINTE (bv_cd_codigo integer PRIMARY KEY, bv_ds_nome varchar(60),
  bv_ds_fantasia varchar(60), bv_ds_endereco varchar(80), bv_ds_bairro varchar(40),
  bv_ds_obs text, bv_cd_cidade integer, bv_cd_grupo integer, bv_nr_qtde integer,
  bv_cd_pdv integer, bv_nr_cnpj bigint, bv_nr_telefone bigint, bv_vl_preco double precision,
  bv_vl_custo double precision, bv_vl_desconto double precision, bv_bl_ativo boolean,
  bv_ts_alteracao timestamp, bv_dt_cadastro date, bv_tm_abertura time,
  bv_vl_saldo numeric(18,4)))sql";

// The row depends on i alone, so both insert cases store identical data. bv_nr_qtde is 2 * i,
// which makes the sum over keys 1 to n equal n * (n + 1).
TBenchVinte entity(int i) {
    TBenchVinte e;
    e.bv_cd_codigo = i;
    e.bv_ds_nome = "Posto " + std::to_string(i);
    // The apostrophe would need escaping inside an SQL literal; bound as a parameter it travels as
    // it is.
    e.bv_ds_fantasia = "Auto Posto d'Oeste";
    e.bv_ds_endereco = "Rua das Flores, 123";
    e.bv_ds_bairro = "Centro";
    e.bv_ds_obs = "";
    // Zero on every fiftieth row: i = 50 gives 0, which the raw insert sends as NULL, while i = 51
    // gives 1.
    e.bv_cd_cidade = i % 50;
    e.bv_cd_grupo = 3;
    e.bv_nr_qtde = i * 2;
    e.bv_cd_pdv = 1;
    e.bv_nr_cnpj = 12'345'678'000'190LL + i;
    e.bv_nr_telefone = 5'511'999'990'000LL;
    e.bv_vl_preco = 5.79;
    e.bv_vl_custo = 4.1234;
    e.bv_vl_desconto = 0;
    e.bv_bl_ativo = true;
    e.bv_ts_alteracao = TDateTime(encodeDateTime({2026, 3, 5, 10, 0, 0, 0}));
    e.bv_dt_cadastro = TDate(encodeDateTime({2026, 3, 5}));
    // 30 December 1899 is day zero of Delphi's TDateTime, so the value carries a time of day and
    // no date.
    e.bv_tm_abertura = TTime(encodeDateTime({1899, 12, 30, 6, 0, 0, 0}));
    e.bv_vl_saldo = Currency::fromDouble(1234.5);
    return e;
}

// One session on a fresh bench database, and the counted log sink the data access writes to.
struct Session {
    // Prepared statements belong to this one connection, which is why the cases must share the
    // session rather than open their own.
    Session() {
        auto& cluster = test::PostgresCluster::instance();
        conn = db::Connection(cluster.createDatabase("dao_bench_" + std::to_string(++serial)));
        conn.exec(kTable);
    }
    void truncate() { conn.exec("TRUNCATE BENCH_VINTE"); }
    static inline int serial = 0;
    db::Connection conn;
};

// Built on the first call, so the database is created when the first case runs and not while the
// program loads. Later cases get the same connection and the same table.
Session& session() {
    static Session s;
    return s;
}

// Grows with every text the data access hands to its log sink; BM_DaoIncluir turns it into bytes
// per insert and then zeroes it.
std::size_t loggedBytes = 0;

// Raw libpq: the same 20 values as text parameters, one prepared INSERT.
struct RawRow {
    std::array<std::string, kColumns> text;
    std::array<const char*, kColumns> values{};
};

// Replaces the content of out rather than adding to it. Fifteen significant digits in the shortest
// general form give "4.1234" for 4.1234 and "0" for 0; 40 characters are ample for that, so the
// error code is dropped.
void appendNumber(std::string& out, double d) {
    char buf[40];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15);
    (void)ec;
    out.assign(buf, end);
}

// Index n here is placeholder $n+1 in kRawInsert, so t[6] feeds $7, bv_cd_cidade. Reordering one
// without the other would put values in the wrong columns.
void rawParams(const TBenchVinte& e, RawRow& row) {
    auto& t = row.text;
    t[0] = std::to_string(e.bv_cd_codigo);
    t[1] = e.bv_ds_nome;
    t[2] = e.bv_ds_fantasia;
    t[3] = e.bv_ds_endereco;
    t[4] = e.bv_ds_bairro;
    t[5] = e.bv_ds_obs;
    t[6] = std::to_string(e.bv_cd_cidade);
    t[7] = std::to_string(e.bv_cd_grupo);
    t[8] = std::to_string(e.bv_nr_qtde);
    t[9] = std::to_string(e.bv_cd_pdv);
    t[10] = std::to_string(e.bv_nr_cnpj);
    t[11] = std::to_string(e.bv_nr_telefone);
    appendNumber(t[12], e.bv_vl_preco);
    appendNumber(t[13], e.bv_vl_custo);
    appendNumber(t[14], e.bv_vl_desconto);
    t[15] = e.bv_bl_ativo ? "true" : "false";
    // The entity's 5 March 2026 written day first, so the session's DateStyle must read the day
    // before the month; under MDY the same text means 3 May.
    t[16] = "05/03/2026 10:00:00";
    t[17] = "2026-03-05";
    t[18] = "06:00:00";
    appendNumber(t[19], e.bv_vl_saldo.toDouble());
    // Pointers are taken after all strings are assigned, because an assignment may move the
    // characters. Resetting all twenty also clears the previous row's NULLs: row 50 leaves
    // values[6] null and row 51 needs it back.
    for (int i = 0; i < kColumns; ++i) row.values[i] = t[i].c_str();
    // A null pointer is how libpq sends SQL NULL; an empty string would be stored as an empty
    // text.
    if (e.bv_ds_obs.empty()) row.values[5] = nullptr;
    if (e.bv_cd_cidade == 0) row.values[6] = nullptr;
    if (e.bv_vl_desconto == 0) row.values[14] = nullptr;
}

const char* kRawInsert =
    "INSERT INTO BENCH_VINTE ( bv_cd_codigo,bv_ds_nome,bv_ds_fantasia,bv_ds_endereco,"
    "bv_ds_bairro,bv_ds_obs,bv_cd_cidade,bv_cd_grupo,bv_nr_qtde,bv_cd_pdv,bv_nr_cnpj,"
    "bv_nr_telefone,bv_vl_preco,bv_vl_custo,bv_vl_desconto,bv_bl_ativo,bv_ts_alteracao,"
    "bv_dt_cadastro,bv_tm_abertura,bv_vl_saldo ) VALUES ( $1,$2,$3,$4,$5,$6,$7,$8,$9,$10,$11,"
    "$12,$13,$14,$15,$16,$17,$18,$19,$20 )";
// The column order is what rawRead's numeric indexes rely on.
const char* kRawSelect =
    "SELECT bv_cd_codigo,bv_ds_nome,bv_ds_fantasia,bv_ds_endereco,bv_ds_bairro,bv_ds_obs,"
    "bv_cd_cidade,bv_cd_grupo,bv_nr_qtde,bv_cd_pdv,bv_nr_cnpj,bv_nr_telefone,bv_vl_preco,"
    "bv_vl_custo,bv_vl_desconto,bv_bl_ativo,bv_ts_alteracao,bv_dt_cadastro,bv_tm_abertura,"
    "bv_vl_saldo FROM BENCH_VINTE WHERE bv_cd_codigo = $1";

// Written by the raw cases and read by the data access cases. They stay 0 when a filter leaves the
// raw case out, and report then omits the ratio.
double rawInsertRate = 0;
double rawReadRate = 0;

// At 100 000 rows in 2 s the rate is 50 000; against a raw rate of 62 500, vs_raw is 0.8. Raw
// cases pass 0 and so show only their own rate.
void report(benchmark::State& state, double seconds, double rawRate) {
    const double rate = kRows / seconds;
    state.counters["ops_per_s"] = rate;
    if (rawRate > 0) state.counters["vs_raw"] = rate / rawRate;
}

void BM_RawInsert(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    // Google Benchmark may call the function more than once, and preparing the same name twice on
    // one connection is an error.
    static bool prepared = false;
    if (!prepared) {
        PGresult* r = PQprepare(pg, "raw_insert", kRawInsert, kColumns, nullptr);
        check(r, "prepare");
        PQclear(r);
        prepared = true;
    }
    std::vector<TBenchVinte> rows;
    rows.reserve(kRows);
    // Built before the clock starts, so creating the entities is not counted as insert time.
    for (int i = 1; i <= kRows; ++i) rows.push_back(entity(i));
    for (auto _ : state) {
        // Keys start at 1 on every pass, so rows left from an earlier one would violate the
        // primary key.
        s.truncate();
        RawRow row;
        // The span covers the conversion to text, every round trip and the commit, matching what
        // the data access case measures.
        const double seconds = timed([&] {
            db::Transaction tx(s.conn);
            for (const auto& e : rows) {
                rawParams(e, row);
                PGresult* r = PQexecPrepared(pg, "raw_insert", kColumns, row.values.data(), nullptr,
                                             nullptr, 0);
                check(r, "insert");
                PQclear(r);
            }
            tx.commit();
        });
        state.SetIterationTime(seconds);
        rawInsertRate = kRows / seconds;
        report(state, seconds, 0);
    }
}

void BM_DaoIncluir(benchmark::State& state) {
    auto& s = session();
    // incluir receives only the entity; this scope supplies the connection and a log sink that
    // counts the bytes and discards the text.
    persistence::ScopedLocalContext context(
        s.conn, [](std::string_view text) { loggedBytes += text.size(); });
    std::vector<TBenchVinte> rows;
    rows.reserve(kRows);
    for (int i = 1; i <= kRows; ++i) rows.push_back(entity(i));
    for (auto _ : state) {
        s.truncate();
        const double seconds = timed([&] {
            db::Transaction tx(s.conn);
            for (const auto& e : rows) persistence::TGenericDAO<TBenchVinte>::incluir(e);
            tx.commit();
        });
        state.SetIterationTime(seconds);
        report(state, seconds, rawInsertRate);
        state.counters["log_bytes_per_op"] = static_cast<double>(loggedBytes) / kRows;
        loggedBytes = 0;
    }
}

// What a raw reader does with a row: every column parsed into the object's member types.
void rawRead(PGresult* r, TBenchVinte& e) {
    auto text = [&](int c) { return std::string(PQgetvalue(r, 0, c), PQgetlength(r, 0, c)); };
    // A NULL column arrives as zero-length text; from_chars then finds no digits and leaves v at
    // 0, so a NULL city reads back as 0.
    auto i64 = [&](int c) {
        std::int64_t v = 0;
        const char* p = PQgetvalue(r, 0, c);
        std::from_chars(p, p + PQgetlength(r, 0, c), v);
        return v;
    };
    auto dbl = [&](int c) {
        double v = 0;
        const char* p = PQgetvalue(r, 0, c);
        std::from_chars(p, p + PQgetlength(r, 0, c), v);
        return v;
    };
    // The formats expect ISO output such as 2026-03-05. A date-only format fills three fields and
    // leaves the time at the defaults of DateTimeParts.
    auto when = [&](int c, const char* format) {
        DateTimeParts parts;
        std::sscanf(PQgetvalue(r, 0, c), format, &parts.year, &parts.month, &parts.day, &parts.hour,
                    &parts.minute, &parts.second);
        return encodeDateTime(parts);
    };
    e.bv_cd_codigo = static_cast<int>(i64(0));
    e.bv_ds_nome = text(1);
    e.bv_ds_fantasia = text(2);
    e.bv_ds_endereco = text(3);
    e.bv_ds_bairro = text(4);
    e.bv_ds_obs = text(5);
    e.bv_cd_cidade = static_cast<int>(i64(6));
    e.bv_cd_grupo = static_cast<int>(i64(7));
    e.bv_nr_qtde = static_cast<int>(i64(8));
    e.bv_cd_pdv = static_cast<int>(i64(9));
    e.bv_nr_cnpj = i64(10);
    e.bv_nr_telefone = i64(11);
    e.bv_vl_preco = dbl(12);
    e.bv_vl_custo = dbl(13);
    e.bv_vl_desconto = dbl(14);
    // PostgreSQL's text form of a boolean is "t" or "f".
    e.bv_bl_ativo = PQgetvalue(r, 0, 15)[0] == 't';
    e.bv_ts_alteracao = TDateTime(when(16, "%d-%d-%d %d:%d:%d"));
    e.bv_dt_cadastro = TDate(when(17, "%d-%d-%d"));
    DateTimeParts clock;
    std::sscanf(PQgetvalue(r, 0, 18), "%d:%d:%d", &clock.hour, &clock.minute, &clock.second);
    e.bv_tm_abertura = TTime(encodeDateTime(clock));
    e.bv_vl_saldo = Currency::fromDouble(dbl(19));
}

void BM_RawRead(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    static bool prepared = false;
    if (!prepared) {
        PGresult* r = PQprepare(pg, "raw_select", kRawSelect, 1, nullptr);
        check(r, "prepare");
        PQclear(r);
        prepared = true;
    }
    // The first reader after a bulk insert would pay for setting the rows' visibility hints.
    s.conn.exec("VACUUM ANALYZE BENCH_VINTE");
    for (auto _ : state) {
        std::int64_t sum = 0;
        const double seconds = timed([&] {
            for (int i = 1; i <= kRows; ++i) {
                const std::string key = std::to_string(i);
                const char* values[] = {key.c_str()};
                PGresult* r = PQexecPrepared(pg, "raw_select", 1, values, nullptr, nullptr, 0);
                check(r, "select");
                TBenchVinte e;
                // A missing row leaves the entity at its defaults and adds 0, so it shows up as a
                // lower checksum.
                if (PQntuples(r) == 1) rawRead(r, e);
                sum += e.bv_nr_qtde;
                PQclear(r);
            }
        });
        // With 1 000 rows the sum is 1 001 000. BM_DaoRead must show the same figure for the two
        // cases to have read the same data; 64 bits are needed because 100 000 rows give 10 000
        // 100 000.
        state.counters["checksum"] = static_cast<double>(sum);
        state.SetIterationTime(seconds);
        rawReadRate = kRows / seconds;
        report(state, seconds, 0);
    }
}

void BM_DaoRead(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(
        s.conn, [](std::string_view text) { loggedBytes += text.size(); });
    for (auto _ : state) {
        std::int64_t sum = 0;
        const double seconds = timed([&] {
            for (int i = 1; i <= kRows; ++i) {
                // The result is dereferenced at once, so every key from 1 to kRows has to be in
                // the table.
                sum += persistence::TGenericDAO<TBenchVinte>::Read(i)->bv_nr_qtde;
            }
        });
        state.counters["checksum"] = static_cast<double>(sum);
        state.SetIterationTime(seconds);
        report(state, seconds, rawReadRate);
    }
}

// Order matters: each data access case compares with the raw case run just before it, and the
// reads find the rows the last insert case left.
BENCHMARK(BM_RawInsert)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoIncluir)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DaoRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
