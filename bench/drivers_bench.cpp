// Replacing the drivers of a 1 000-driver customer, two fingerprint records each, as the
// customer download does it (old records and drivers out, drivers in, records replaced), through
// the data-access classes against the same statements as raw libpq prepared statements read
// into the same records. Runs on the tests' throw-away PostgreSQL cluster; the goal is at least
// 0.7 of raw throughput.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/customers/biometria_dao.hpp"
#include "model/customers/cliente_motorista_dao.hpp"
#include "model/customers/registry.hpp"
#include "raw_libpq.hpp"
#include "service/schema/script_lists.hpp"
#include "support/postgres_cluster.hpp"

namespace talvery::bench {

namespace {

using model::TBiometria;
using model::TBiometriaDao;
using model::TClienteMotorista;
using model::TClienteMotoristaDao;

// This count also sets how many parameters the raw statements carry: 1 000 drivers need 11 000 for
// the driver insert and 10 000 for the record insert. The PostgreSQL protocol allows 65 535 per
// statement, so the driver insert stops fitting above 5 957 drivers.
const int kDrivers = sized(1'000, 20);
constexpr int kRecordsPerDriver = 2;
// The same customer under its two keys: the number is clientes.idt, the text is
// clientes.cli_cod_a. Drivers refer to the text and the record lookup starts from the number, so
// both must agree with the row that Session inserts.
constexpr std::int32_t kCustomerId = 10;
constexpr const char* kCustomerCode = "00010";

// Builds the database once for both benchmarks: schema first, then the update scripts, then the
// customer row and the indexes, which need the tables to exist. The entities are registered last,
// before session() makes the first data-access call.
struct Session {
    Session() {
        auto& cluster = test::PostgresCluster::instance();
        conn = db::Connection(cluster.createDatabase("drivers_bench"));
        conn.exec("set client_min_messages = warning");
        conn.exec(std::string(schema::baseSiteSchema()));
        for (auto* list : {schema::list1, schema::list2, schema::list3}) {
            // Each entry has its own try block, so one that fails is skipped and the ones after it
            // still run.
            for (const auto& entry : list()) {
                try {
                    conn.exec(entry);
                } catch (const std::exception&) {
                    // Firebird forms fail here as they do on a site.
                }
            }
        }
        // Without this row the subselect in "customer_records" finds no cli_cod_a for idt 10 and
        // the statement returns nothing.
        conn.exec("insert into clientes (cli_cod_a, idt) values ('00010', 10)");
        // The three indexes cover the columns the statements filter on: driver id, customer code,
        // and record type with driver id. They keep the per-driver lookups from scanning the whole
        // table a thousand times.
        conn.exec("create index cliente_motorista_bench_idt on cliente_motorista (idt)");
        conn.exec("create index cliente_motorista_bench_cli on cliente_motorista (codigo_cliente)");
        conn.exec(
            "create index biometria_bench_pessoa on biometria (bio_cd_tipo, bio_cd_registro)");
        model::registerCustomerEntities(persistence::EntityRegistry::global());
    }
    db::Connection conn;
};

// Declared ahead because session() calls these three functions before their definitions.
void replaceThroughDao(const TClienteMotoristaDao::List& drivers,
                       const TBiometriaDao::List& records);

TClienteMotoristaDao::List packetDrivers();
TBiometriaDao::List packetRecords();

// Both sides start from a customer that already has its drivers and records.
Session& session() {
    // The order of the two statics matters: the initializer of primed uses s. Both run on the
    // first call only, so whichever benchmark comes first pays for the setup, before its own
    // timing starts.
    static Session s;
    static const bool primed = [] {
        // The data-access calls take no connection argument; this scope gives them one, with a log
        // callback that drops every line. It has to be alive while replaceThroughDao runs.
        persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
        replaceThroughDao(packetDrivers(), packetRecords());
        return true;
    }();
    (void)primed;
    return s;
}

// The packet's drivers and records, as the download sets them before the insert.
TClienteMotoristaDao::List packetDrivers() {
    // Driver 7 gets id and code 7, cpf 10000000007, 3.5 points and the phone 11990000007. The ids
    // are the same in every packet, so an insert meets its own earlier rows unless the deletes ran
    // first.
    TClienteMotoristaDao::List out;
    for (int i = 1; i <= kDrivers; ++i) {
        auto d = std::make_unique<TClienteMotorista>();
        d->clm_cd_cliente_motorista = i;
        d->clm_ds_cliente_motorista = "Motorista " + std::to_string(i);
        d->clm_ds_cpf = std::to_string(10'000'000'000LL + i);
        d->clm_ds_senha = "senha" + std::to_string(i);
        d->clm_fl_exige_senha = "S";
        d->cli_ds_referencia = kCustomerCode;
        d->cli_cd_codigo_motorista = i;
        d->clm_pontuacao_acumulada = i * 0.5;
        d->clm_fl_exige_biometria = "S";
        d->clm_ds_integracaoweb = "S";
        d->clm_ds_celular = "119" + std::to_string(90'000'000 + i);
        out.push_back(std::move(d));
    }
    return out;
}

TBiometriaDao::List packetRecords() {
    TBiometriaDao::List out;
    for (int i = 1; i <= kDrivers; ++i) {
        for (int f = 0; f < kRecordsPerDriver; ++f) {
            auto b = std::make_unique<TBiometria>();
            // Ten ids are set aside per driver: driver 7 has records 70 and 71. They stay unique
            // while kRecordsPerDriver is at most 10.
            b->bio_cd_biometria = i * 10 + f;
            b->bio_ds_digital = std::string(600, static_cast<char>('A' + f));
            b->bio_cd_dedo = f + 1;
            b->bio_cd_tipo = 1;
            // Ties the record to the driver whose id is i; the lookups by person and by customer
            // both go through this column together with type 1.
            b->bio_cd_registro = i;
            out.push_back(std::move(b));
        }
    }
    return out;
}

// Takes the measured seconds as the iteration's time, which works only with UseManualTime in the
// registration. The counter is overwritten each time, so it shows the last iteration: 0.05 s gives
// 20 replacements per second.
void finish(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["replacements_per_s"] = 1 / seconds;
}

void replaceThroughDao(const TClienteMotoristaDao::List& drivers,
                       const TBiometriaDao::List& records) {
    // The order is part of what is measured: old drivers go out before the new ones with the same
    // ids come in. Records are then removed by customer and once more by their own key, so that
    // none stored under an incoming id is left when the list is inserted.
    TClienteMotoristaDao::excluirListaPorCliente(kCustomerCode);
    TClienteMotoristaDao::incluir(drivers, false);
    TBiometriaDao::excluirListaPorCliente(kCustomerId);
    for (const auto& r : records) TBiometriaDao::excluir(*r);
    TBiometriaDao::incluir(records, false);
}

void BM_ReplaceDriversDao(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        // Building the packet stays outside timed(), so only the replacement itself is counted.
        auto drivers = packetDrivers();
        auto records = packetRecords();
        finish(state, timed([&] { replaceThroughDao(drivers, records); }));
    }
}

// "$first,...,$(first+n-1)".
std::string placeholders(int first, int n) {
    // placeholders(12, 3) gives "$12,$13,$14"; n = 0 gives an empty string.
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += "$" + std::to_string(first + i);
    }
    return out;
}

// Sends every value as text: the null lengths and formats tell libpq to read zero-terminated
// strings, and the final 0 asks for text results. The pointers refer into values, which outlives
// the call. The caller owns the result and must PQclear it.
PGresult* run(PGconn* pg, const char* name, const std::vector<std::string>& values) {
    std::vector<const char*> p;
    p.reserve(values.size());
    for (const auto& v : values) p.push_back(v.c_str());
    PGresult* r =
        PQexecPrepared(pg, name, static_cast<int>(p.size()), p.data(), nullptr, nullptr, 0);
    check(r, name);
    return r;
}

std::int32_t integer(PGresult* r, int row, int col) {
    // Stays 0 when the text is empty, which is also what libpq returns for an SQL NULL, or does
    // not start with a number.
    std::int32_t v = 0;
    const char* t = PQgetvalue(r, row, col);
    std::from_chars(t, t + PQgetlength(r, row, col), v);
    return v;
}

// Records read into entities as a hand-written reader would.
TBiometriaDao::List readRecords(PGresult* r) {
    // Columns are read by position in the order of kBioColumns. The texts are copied into the
    // entities, so the list stays valid after the result is cleared.
    TBiometriaDao::List out;
    for (int i = 0; i < PQntuples(r); ++i) {
        auto b = std::make_unique<TBiometria>();
        b->bio_cd_biometria = integer(r, i, 0);
        b->bio_ds_digital = PQgetvalue(r, i, 1);
        b->bio_cd_dedo = integer(r, i, 2);
        b->bio_cd_tipo = integer(r, i, 3);
        b->bio_cd_registro = integer(r, i, 4);
        out.push_back(std::move(b));
    }
    return out;
}

// The order and the count of five are repeated in readRecords, in the placeholders of
// "insert_records" and in the values pushed for it; a new column has to be added in all of them.
constexpr const char* kBioColumns =
    "bio_cd_biometria, bio_ds_digital, bio_cd_dedo, bio_cd_tipo, bio_cd_registro";
// Eleven columns, tied in the same way to the placeholder width of 11, the indexes 0 to 10 in the
// driver read and the order of the insert values.
constexpr const char* kDriverColumns =
    "idt, nome, cpf, clm_ds_senha, clm_fl_exige_senha, codigo_cliente, codigo_motorista,"
    " clm_pontuacao_acumulada, clm_fl_exige_biometria, clm_ds_integracaoweb, clm_ds_celular";

void BM_ReplaceDriversRaw(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    // Prepared statements belong to the connection and are planned outside the timing. Their names
    // must be free on it, which is why the function deallocates them at the end.
    prepare(pg, "drivers",
            std::string("SELECT ") + kDriverColumns +
                " FROM cliente_motorista WHERE codigo_cliente = $1");
    prepare(pg, "exists", "select exists (select 1 from biometria b)");
    prepare(pg, "person",
            std::string("SELECT ") + kBioColumns +
                " FROM biometria WHERE bio_cd_tipo = $1 AND bio_cd_registro = $2");
    // Goes from the customer number to its code, from the code to its drivers and from those to
    // their records, so it sees whichever drivers are stored when it runs.
    prepare(pg, "customer_records",
            std::string("SELECT ") + kBioColumns +
                " FROM biometria WHERE bio_cd_tipo = $1 AND bio_cd_registro IN (SELECT idt FROM"
                " cliente_motorista WHERE codigo_cliente = (SELECT cli_cod_a FROM clientes"
                " WHERE idt = $2))");
    prepare(pg, "delete_record", "DELETE FROM biometria WHERE bio_cd_biometria = $1");
    // The statement has a fixed list of kDrivers parameters, so each execution must supply exactly
    // that many ids.
    prepare(pg, "delete_drivers",
            "DELETE FROM cliente_motorista WHERE idt IN (" + placeholders(1, kDrivers) + ")");
    std::string insertDrivers =
        std::string("INSERT INTO cliente_motorista (") + kDriverColumns + ") VALUES ";
    // One INSERT holds all rows, numbered without a break: row 0 uses $1 to $11, row 1 uses $12 to
    // $22.
    for (int i = 0; i < kDrivers; ++i) {
        insertDrivers += (i ? ",(" : "(") + placeholders(i * 11 + 1, 11) + ")";
    }
    prepare(pg, "insert_drivers", insertDrivers);
    std::string insertRecords = std::string("INSERT INTO biometria (") + kBioColumns + ") VALUES ";
    for (int i = 0; i < kDrivers * kRecordsPerDriver; ++i) {
        insertRecords += (i ? ",(" : "(") + placeholders(i * 5 + 1, 5) + ")";
    }
    prepare(pg, "insert_records", insertRecords);

    // One statement and one round trip per record, matching the single-record excluir calls on the
    // data-access side.
    const auto deleteEach = [&](const TBiometriaDao::List& list) {
        for (const auto& b : list)
            PQclear(run(pg, "delete_record", {std::to_string(b->bio_cd_biometria)}));
    };
    for (auto _ : state) {
        auto drivers = packetDrivers();
        auto records = packetRecords();
        finish(
            state, timed([&] {
                // Whole drivers are read into entities although only their ids are used
                // afterwards, so the raw side also pays for filling the objects.
                PGresult* r = run(pg, "drivers", {kCustomerCode});
                std::vector<std::string> ids;
                for (int i = 0; i < PQntuples(r); ++i) {
                    TClienteMotorista d;
                    d.clm_cd_cliente_motorista = integer(r, i, 0);
                    d.clm_ds_cliente_motorista = PQgetvalue(r, i, 1);
                    d.clm_ds_cpf = PQgetvalue(r, i, 2);
                    d.clm_ds_senha = PQgetvalue(r, i, 3);
                    d.clm_fl_exige_senha = PQgetvalue(r, i, 4);
                    d.cli_ds_referencia = PQgetvalue(r, i, 5);
                    d.cli_cd_codigo_motorista = integer(r, i, 6);
                    d.clm_pontuacao_acumulada = std::stod(PQgetvalue(r, i, 7));
                    d.clm_fl_exige_biometria = PQgetvalue(r, i, 8);
                    d.clm_ds_integracaoweb = PQgetvalue(r, i, 9);
                    d.clm_ds_celular = PQgetvalue(r, i, 10);
                    ids.push_back(std::to_string(d.clm_cd_cliente_motorista));
                }
                PQclear(r);
                r = run(pg, "exists", {});
                const bool any = PQgetvalue(r, 0, 0)[0] == 't';
                PQclear(r);
                if (any) {
                    // With 1 000 stored drivers of two records each, this loop alone makes 1 000
                    // selects and 2 000 deletes. It runs before the drivers are deleted.
                    for (const auto& id : ids) {
                        r = run(pg, "person", {"1", id});
                        deleteEach(readRecords(r));
                        PQclear(r);
                    }
                }
                if (!ids.empty()) {
                    // Fills the list up to the prepared parameter count. The packet's ids start at
                    // 1, so the filler -1 matches none of them.
                    ids.resize(kDrivers, "-1");
                    PQclear(run(pg, "delete_drivers", ids));
                }
                std::vector<std::string> values;
                for (const auto& d : drivers) {
                    values.insert(
                        values.end(),
                        {std::to_string(d->clm_cd_cliente_motorista), d->clm_ds_cliente_motorista,
                         d->clm_ds_cpf, d->clm_ds_senha, d->clm_fl_exige_senha,
                         d->cli_ds_referencia, std::to_string(d->cli_cd_codigo_motorista),
                         std::to_string(d->clm_pontuacao_acumulada), d->clm_fl_exige_biometria,
                         d->clm_ds_integracaoweb, d->clm_ds_celular});
                }
                PQclear(run(pg, "insert_drivers", values));
                // Runs after the driver insert, so it looks up the new drivers. They reuse the old
                // ids, whose records are already gone, so it normally returns no rows.
                r = run(pg, "customer_records", {"1", std::to_string(kCustomerId)});
                deleteEach(readRecords(r));
                PQclear(r);
                // Deletes by key even when nothing is stored under it; the 2 000 round trips are
                // part of the work compared.
                deleteEach(records);
                // The vector still holds the driver values; without clearing, the record insert
                // would get too many parameters.
                values.clear();
                for (const auto& b : records) {
                    values.insert(values.end(),
                                  {std::to_string(b->bio_cd_biometria), b->bio_ds_digital,
                                   std::to_string(b->bio_cd_dedo), std::to_string(b->bio_cd_tipo),
                                   std::to_string(b->bio_cd_registro)});
                }
                PQclear(run(pg, "insert_records", values));
            }));
    }
    // Frees the statement names, so that another run on the shared session can prepare them again.
    PQclear(PQexec(pg, "DEALLOCATE ALL"));
}

// The iteration count is fixed at three, and the reported time is the one passed to finish(),
// leaving out the packet building.
BENCHMARK(BM_ReplaceDriversRaw)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceDriversDao)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
