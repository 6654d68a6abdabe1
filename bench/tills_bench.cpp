// The till registration's list (getCaixasParaIncluirWeb) and the pending loans as the loan
// upload reads them (its selection through the upload engine, no packet sent) on a generated site of 2 000 registered tills and 5 waiting
// ones, at 20 000 and 200 000 sales, against the same statements run through raw libpq and read
// into plain structs, in the same run, on the tests' throw-away cluster. The goal is at least
// 0.9 of the raw rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <stdlib.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_sql.hpp"
#include "model/sales/registry.hpp"
#include "model/tills/caixa_dao.hpp"
#include "model/tills/registry.hpp"
#include "raw_libpq.hpp"
#include "service/dm_principal.hpp"
#include "site_database.hpp"
#include "sync/common/envio.hpp"
#include "sync/tills/vales_emprestimos.hpp"

namespace talvery::bench {

namespace {

constexpr int kTills = 2'005;       // the last 5 are not registered yet
constexpr int kRegistered = 2'000;
// Used twice: as the number of unsent loans seeded, and as the exact row count the loan benchmarks
// demand.
constexpr int kPendingLoans = 5;

// Till t (1..kTills) is terminal t % 20 on day t / 20 of 2025, first shift; sale s and note n
// belong to till 1 + s % kTills. Every note is sent but the last kPendingLoans, loans of
// registered tills.
db::Connection seededDatabase(int sales) {
    db::Connection conn = siteDatabase("tills_bench_" + std::to_string(sales));
    const std::string n = std::to_string(sales);
    const std::string tills = std::to_string(kTills);
    // Keeps the table's own triggers from firing for each generated sale. They are enabled again
    // below, before the connection is handed out.
    conn.exec("ALTER TABLE pedido DISABLE TRIGGER USER");
    // Tills above kRegistered get a null idt, which leaves 2001 to 2005 waiting. The pair of day t
    // / 20 and terminal t % 20 is different for each t: till 2005 is terminal 005 on day 100,
    // 2025-04-11.
    conn.exec("insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado, integracaoweb,"
              " idt, cai_ts_abertura) select t, date '2025-01-01' + t / 20, '1',"
              " lpad((t % 20)::text, 3, '0'), 'S', 'N', case when t <= " +
              std::to_string(kRegistered) + " then t end, timestamp '2025-01-01 06:00'"
              " from generate_series(1, " + tills + ") t");
    // Day and terminal are worked out from till 1 + s % 2005 with the same formulas as above, so
    // each sale meets an existing till. Sale 25 falls to till 26: day 1, terminal 006.
    conn.exec("insert into pedido (codi, dtem, turno, pdv, vendedor, integracaoweb)"
              " select lpad(s::text, 8, '0'), date '2025-01-01' + (1 + s % " + tills + ") / 20,"
              " '1', lpad(((1 + s % " + tills + ") % 20)::text, 3, '0'),"
              " lpad((s % 50)::text, 5, '0'), 'S' from generate_series(1, " + n + ") s");
    // One note for ten sales, all marked sent, with loans ('E') on even numbers. At 20 000 sales
    // that makes 1 000 sent loans the selection has to pass over to find the pending ones.
    conn.exec("insert into financeiro (codi, movto, turno, pdv, matricula, not_fl_tipo,"
              " not_fl_enviado, valor) select g, date '2025-01-01' + (1 + g % " + tills +
              ") / 20, '1', lpad(((1 + g % " + tills + ") % 20)::text, 3, '0'), '00007',"
              " case when g % 2 = 0 then 'E' else 'V' end, 'S', 10"
              " from generate_series(1, " + std::to_string(sales / 10) + ") g");
    // Codes start at 10000001, far above the series before. Tills 1 to 5 all have an idt above 0,
    // so each of these loans passes the exists test of the loan query.
    conn.exec("insert into financeiro (codi, movto, turno, pdv, matricula, not_fl_tipo,"
              " not_fl_enviado, valor) select 10000000 + t, date '2025-01-01' + t / 20, '1',"
              " lpad((t % 20)::text, 3, '0'), '00007', 'E', 'N', 10"
              " from generate_series(1, " + std::to_string(kPendingLoans) + ") t");
    conn.exec("insert into suprimento (dtmov, turno, codpdv, operador, integracaoweb)"
              " select date '2025-01-01' + t / 20, '1', lpad((t % 20)::text, 3, '0'), '00009',"
              " 'S' from generate_series(1, " + tills + ") t");
    conn.exec("ALTER TABLE pedido ENABLE TRIGGER USER");
    // Without a table name this covers the whole database, so the planner sees the real sizes of
    // the tables filled above. It cannot run inside a transaction block.
    conn.exec("VACUUM ANALYZE");
    return conn;
}

db::Connection& session(int sales) {
    static std::map<int, std::unique_ptr<db::Connection>> sessions;
    // Creates an empty entry for a new size. If seeding throws, the entry stays null and the next
    // call tries again. The returned reference stays valid as other sizes are added, because the
    // map holds pointers.
    auto& conn = sessions[sales];
    if (!conn) {
        // Done before any caller can translate class words into SQL, which BM_RawCaixasParaIncluir
        // does right after calling this function.
        model::registerSalesEntities(persistence::EntityRegistry::global());
        model::registerTillsEntities(persistence::EntityRegistry::global());
        conn = std::make_unique<db::Connection>(seededDatabase(sales));
    }
    return *conn;
}

// What a hand-written reader fills.
struct RawTill {
    std::string dtmov, turno, fechado, integracaoweb, codpdv, matricula, abertura;
    int key = 0;
};
struct RawNote {
    std::string placa, motorista, enviado, tipo, vencimento, prazo, clie, turno, pdv, matricula,
        movto, documento, assinatura, nota;
    double valor = 0;
    int codi = 0;
};

// Parses straight from the result's buffer without a temporary string. A null column arrives as an
// empty text, from_chars then leaves v untouched, and the result is 0.
int integer(const PGresult* r, int row, int col) {
    int v = 0;
    const char* p = PQgetvalue(r, row, col);
    std::from_chars(p, p + PQgetlength(r, row, col), v);
    return v;
}
// Copies the bytes by their reported length, so the string outlives PQclear. A null column becomes
// an empty string and can't be told apart from an empty one.
std::string text(const PGresult* r, int row, int col) {
    return std::string(PQgetvalue(r, row, col), static_cast<std::size_t>(PQgetlength(r, row, col)));
}

// The raw sides run their statements prepared, as the data access runs its own: the figures
// compare the reading, not the planning.
std::vector<RawTill> rawTills(PGconn* pg) {
    // The caller must have prepared "caixas" on this same connection, as a prepared statement is
    // known only to the session that made it.
    PGresult* r = PQexecPrepared(pg, "caixas", 0, nullptr, nullptr, nullptr, 0);
    check(r, "tills");
    std::vector<RawTill> out(static_cast<std::size_t>(PQntuples(r)));
    for (int i = 0; i < PQntuples(r); ++i) {
        RawTill& t = out[static_cast<std::size_t>(i)];
        // Columns are taken by position, so this order depends on the select list of
        // sqlCaixasParaIncluirWeb. A column added or moved there has to be followed here.
        t.dtmov = text(r, i, 0);
        t.turno = text(r, i, 1);
        t.fechado = text(r, i, 2);
        t.integracaoweb = text(r, i, 3);
        t.codpdv = text(r, i, 4);
        t.key = integer(r, i, 5);
        t.matricula = text(r, i, 6);
        t.abertura = text(r, i, 7);
    }
    PQclear(r);
    return out;
}

// The exists form returns a loan once however many till rows match its day, shift and terminal. A
// loan whose till has a null idt is left out, since null > 0 is not true.
const char* kRawLoans =
    "select FINANCEIRO.* from FINANCEIRO where FINANCEIRO.NOT_FL_TIPO = 'E'"
    " and FINANCEIRO.NOT_FL_ENVIADO = 'N' and exists ( select 1 from FECHACAIXA"
    " where FECHACAIXA.DTMOV = FINANCEIRO.MOVTO and FECHACAIXA.TURNO = FINANCEIRO.TURNO"
    " and FECHACAIXA.CODPDV = FINANCEIRO.PDV and FECHACAIXA.IDT > 0 )";

std::vector<RawNote> rawLoans(PGconn* pg) {
    PGresult* r = PQexecPrepared(pg, "emprestimos", 0, nullptr, nullptr, nullptr, 0);
    check(r, "loans");
    // The query selects all columns of the table, so positions are found by name, once before the
    // row loop instead of once per row. PQfnumber gives -1 for a name the result lacks.
    const auto at = [&](const char* c) { return PQfnumber(r, c); };
    const int cPlaca = at("not_ds_placa"), cMotorista = at("not_ds_motorista"),
              cEnviado = at("not_fl_enviado"), cTipo = at("not_fl_tipo"), cValor = at("valor"),
              cDtvc = at("dtvc"), cCodi = at("codi"), cPrazo = at("prazo"), cClie = at("clie"),
              cTurno = at("turno"), cPdv = at("pdv"), cMatricula = at("matricula"),
              cMovto = at("movto"), cDoc = at("ncf_ds_numero_documento"),
              cAssinatura = at("not_ds_assinatura_base64"), cNota = at("nota_base64");
    std::vector<RawNote> out(static_cast<std::size_t>(PQntuples(r)));
    for (int i = 0; i < PQntuples(r); ++i) {
        RawNote& n = out[static_cast<std::size_t>(i)];
        n.placa = text(r, i, cPlaca);
        n.motorista = text(r, i, cMotorista);
        n.enviado = text(r, i, cEnviado);
        n.tipo = text(r, i, cTipo);
        // std::stod throws on an empty text, so valor must not be null in the selected rows. Both
        // inserts into financeiro set it to 10.
        n.valor = std::stod(text(r, i, cValor));
        n.vencimento = text(r, i, cDtvc);
        n.codi = integer(r, i, cCodi);
        n.prazo = text(r, i, cPrazo);
        n.clie = text(r, i, cClie);
        n.turno = text(r, i, cTurno);
        n.pdv = text(r, i, cPdv);
        n.matricula = text(r, i, cMatricula);
        n.movto = text(r, i, cMovto);
        n.documento = text(r, i, cDoc);
        n.assinatura = text(r, i, cAssinatura);
        n.nota = text(r, i, cNota);
    }
    PQclear(r);
    return out;
}

void BM_RawCaixasParaIncluir(benchmark::State& state) {
    PGconn* pg = session(static_cast<int>(state.range(0))).get();
    // Starts from the statement text the data-access class itself offers, so both sides ask the
    // server the same question. session() must come first, as it registers the classes the
    // conversion works with.
    prepare(pg, "caixas",
            persistence::UtilsSQL::ConverteClasseToSQL(
                model::TCaixaDao::sqlCaixasParaIncluirWeb(true), false));
    for (auto _ : state) {
        std::size_t rows = 0;
        // The temporary vector is destroyed within the timed expression, so releasing the rows is
        // counted too, just as it is on the data-access side.
        state.SetIterationTime(timed([&] { rows = rawTills(pg).size(); }));
        // A lower bound only: it catches a seed or a query that loses the five waiting tills,
        // without fixing the exact number of rows.
        if (rows < 5) state.SkipWithError("the waiting tills are missing");
    }
    deallocate(pg, {"caixas"});
}

void BM_DaoCaixasParaIncluir(benchmark::State& state) {
    // Binds the seeded connection for the static call in the loop, which is given none. Calling
    // session() here also keeps the seeding out of the timed part.
    persistence::ScopedLocalContext context(session(static_cast<int>(state.range(0))),
                                            [](std::string_view) {});
    for (auto _ : state) {
        std::size_t rows = 0;
        state.SetIterationTime(
            timed([&] { rows = model::TCaixaDao::getCaixasParaIncluirWeb(true).size(); }));
        if (rows < 5) state.SkipWithError("the waiting tills are missing");
    }
}

void BM_RawEmprestimosPendentes(benchmark::State& state) {
    PGconn* pg = session(static_cast<int>(state.range(0))).get();
    prepare(pg, "emprestimos", kRawLoans);
    for (auto _ : state) {
        std::size_t rows = 0;
        state.SetIterationTime(timed([&] { rows = rawLoans(pg).size(); }));
        // An exact match, unlike the till check: a sent loan slipping through the filter is as
        // much an error as a missing one.
        if (rows != kPendingLoans) state.SkipWithError("unexpected loan count");
    }
    deallocate(pg, {"emprestimos"});
}

// The main data module the loan upload reads through, on the site of that many sales.
service::Tdmp& modulo(int sales) {
    static std::map<int, std::unique_ptr<service::Tdmp>> modulos;
    static std::vector<std::filesystem::path> raizes;
    auto& dmp = modulos[sales];
    if (!dmp) {
        // Called for its effect alone: it creates and fills the database that the module connects
        // to by name a few lines below.
        session(sales);
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // string and dir holds the real directory name afterwards.
        std::string dir = "/tmp/talvery-tills-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        raizes.emplace_back(dir);
        dmp = std::make_unique<service::Tdmp>(service::Paths(raizes.back()));
        // A second connection to the database session() filled. The name has to be built exactly
        // as in seededDatabase.
        dmp->Conect = db::Connection(
            test::PostgresCluster::instance().params("tills_bench_" + std::to_string(sales)));
        dmp->isPostgresSql = true;
    }
    return *dmp;
}

void BM_EnvioEmprestimosPendentes(benchmark::State& state) {
    service::Tdmp& dmp = modulo(static_cast<int>(state.range(0)));
    persistence::ScopedLocalContext context(dmp.Conect, [](std::string_view) {});
    const sync::Envio envio = sync::EnvioEmprestimos();
    for (auto _ : state) {
        std::size_t rows = 0;
        // Creating the upload run, counting its rows and destroying it are all measured. The envio
        // description is built once, outside the loop.
        state.SetIterationTime(timed([&] { rows = sync::EnvioEmCurso(dmp, envio).linhas(); }));
        if (rows != kPendingLoans) state.SkipWithError("unexpected loan count");
    }
}

// Gives each benchmark the same two site sizes and a fixed number of iterations, so the raw and
// framework figures rest on equal work. The closing semicolon is left to the place of use.
#define TILLS_CASE(fn)               \
    BENCHMARK(fn)                    \
        ->Arg(sized(20'000, 1'000))  \
        ->Arg(sized(200'000, 5'000)) \
        ->Iterations(sized(20, 1))   \
        ->UseManualTime()            \
        ->Unit(benchmark::kMillisecond)
TILLS_CASE(BM_RawCaixasParaIncluir);
TILLS_CASE(BM_DaoCaixasParaIncluir);
TILLS_CASE(BM_RawEmprestimosPendentes);
TILLS_CASE(BM_EnvioEmprestimosPendentes);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
