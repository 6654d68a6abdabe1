// The sales upload's per-item reads, vouchers, variable items and the restaurant table, called
// for each of 10 000 items (one voucher, two variable items and a table number each) against
// three raw libpq prepared statements reading the same columns into plain structs, in the same
// run, on the tests' throw-away cluster with the site schema. The data access's figure includes
// the class-word translation and the logging of every call. The goal is at least 0.7 of the raw
// rate. Two more cases say where the difference lies: the raw reads sent unprepared, and the
// class-word translation alone.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "framework/persistence/utils_sql.hpp"
#include "model/sales/registry.hpp"
#include "model/sales/venda_item_restaurante_dao.hpp"
#include "model/sales/venda_item_variavel_dao.hpp"
#include "model/sales/venda_item_voucher_dao.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

// Used by the seed, the loops and the row checks alike, so they stay in step when the size
// changes.
const int kItems = sized(10'000, 100);
// Must follow the seed: with 10,000 items each pass has to meet 40,000 rows, or the case reports
// an error.
constexpr std::size_t kRowsPerItem = 4;  // one voucher, two variable items, one table number

// Fills the three tables, then adds the indexes and gathers statistics, and hands the open
// connection to session().
db::Connection seededDatabase() {
    db::Connection conn = bench::siteDatabase("sale_item_records_bench");
    const std::string n = std::to_string(kItems);
    // Two items share a sale: g = 1 and 2 both give (g + 1) / 2 = 1. The table number 1 + g % 40
    // runs from 1 to 40 and is never 0, so each item passes the "vei_cd_mesa > 0" filter.
    conn.exec(
        "insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, vei_cd_mesa)"
        " select g, lpad(((g + 1) / 2)::text, 8, '0'), '000001', 1, 5, 1 + g % 40"
        " from generate_series(1, $1) g",
        {n});
    conn.exec(
        "insert into venda_item_voucher (viv_cd_venda_item, viv_bl_finalizacao, viv_cd_integracao,"
        " viv_ds_tipo_voucher, viv_ds_voucher, viv_vl_voucher, viv_bl_rateio, viv_bl_cashback,"
        " viv_ds_codigo_fidelidade, viv_vl_taxa_total, viv_vl_taxa)"
        " select g, true, 3, 'TICKET', 'V' || g, 2.5, false, false, 'F' || g, 0.25, 0.1"
        " from generate_series(1, $1) g",
        {n});
    // The series starts at 0 so that the integer division pairs the rows: g = 0 and 1 go to item
    // 1, 2 and 3 to item 2, and the last, 2n - 1, to item n.
    conn.exec(
        "insert into venda_item_variavel (viv_cd_venda_item, viv_cd_produto_variavel,"
        " viv_vl_quantidade, viv_vl_qtd_estoque, viv_vl_preco_unitario, viv_vl_total,"
        " viv_fl_estoque, viv_cd_complemento, viv_fl_tipo, viv_vl_preco_custo,"
        " viv_vl_custo_unitario, viv_vl_custo_medio)"
        " select 1 + g / 2, g, 1, 1, 3.5, 3.5, 'S', 2, 'C', 1.5, 1.125, 1.25"
        " from generate_series(0, 2 * $1 - 1) g",
        {n});
    // The reads filter on viv_cd_venda_item; with this index and the next, a lookup need not scan
    // the whole table for each item. Both sides read the same tables and so profit alike.
    conn.exec("create index if not exists venda_item_voucher_item_bench on venda_item_voucher"
              " (viv_cd_venda_item)");
    conn.exec("create index if not exists venda_item_variavel_item_bench on venda_item_variavel"
              " (viv_cd_venda_item)");
    // Each VACUUM is sent by itself because PostgreSQL does not run it inside a transaction block.
    conn.exec("VACUUM ANALYZE itemped");
    conn.exec("VACUUM ANALYZE venda_item_voucher");
    conn.exec("VACUUM ANALYZE venda_item_variavel");
    return conn;
}

// The first call registers the entities and seeds the database; later calls return the same
// connection. The cases call it before their timed part, and all of them share it.
db::Connection& session() {
    static db::Connection conn = [] {
        model::registerSalesEntities(persistence::EntityRegistry::global());
        return seededDatabase();
    }();
    return conn;
}

// A SQL null arrives from PQgetvalue as an empty string, which from_chars cannot parse, so the
// member keeps its default of 0.
struct RawVoucher {
    int key = 0, item = 0, integracao = 0;
    bool finalizacao = false, rateio = false, cashback = false;
    std::string tipo, voucher, fidelidade;
    double valor = 0, taxaTotal = 0, taxa = 0;
};

struct RawVariavel {
    int key = 0, item = 0, produto = 0, complemento = 0;
    double quantidade = 0, qtdEstoque = 0, precoUnitario = 0, total = 0, precoCusto = 0,
           custoUnitario = 0, custoMedio = 0;
    std::string estoque, tipo;
};

// The order of the columns is the contract with rawItem, which reads them by position:
// viv_vl_voucher is the seventh and is read as 6. A column put in the middle shifts all the
// numbers after it.
const char* kRawVoucher =
    "select viv_cd_venda_item_voucher, viv_cd_venda_item, viv_bl_finalizacao, viv_cd_integracao,"
    " viv_ds_tipo_voucher, viv_ds_voucher, viv_vl_voucher, viv_bl_rateio, viv_bl_cashback,"
    " viv_ds_codigo_fidelidade, viv_vl_taxa_total, viv_vl_taxa from venda_item_voucher"
    " where viv_cd_venda_item = $1";
// Read by position 0 to 12 in rawItem, so the two must change together.
const char* kRawVariavel =
    "select viv_cd_venda_item_variavel, viv_cd_venda_item, viv_cd_produto_variavel,"
    " viv_vl_quantidade, viv_vl_qtd_estoque, viv_vl_preco_unitario, viv_vl_total, viv_fl_estoque,"
    " viv_cd_complemento, viv_fl_tipo, viv_vl_preco_custo, viv_vl_custo_unitario,"
    " viv_vl_custo_medio from venda_item_variavel where viv_cd_venda_item = $1";
const char* kRawMesa =
    "select vei_cd_mesa from itemped where vei_cd_itemped = $1 and vei_cd_mesa > 0";

// One row's reader over a prepared statement's result.
class Row {
  public:
    // Borrows the result without owning it; a Row may be used only until the result is cleared.
    Row(PGresult* r, int i) : r_(r), i_(i) {}
    std::string text(int c) const {
        return std::string(PQgetvalue(r_, i_, c), PQgetlength(r_, i_, c));
    }
    template <class N>
    void number(int c, N& v) const {
        // The target type picks the parser, so the same method reads integers and decimals. On
        // text that does not parse, `v` stays as it was.
        const char* p = PQgetvalue(r_, i_, c);
        std::from_chars(p, p + PQgetlength(r_, i_, c), v);
    }
    // The text format sends booleans as 't' or 'f'. A null gives an empty string, whose first
    // character is the terminator, so it reads as false.
    bool boolean(int c) const { return PQgetvalue(r_, i_, c)[0] == 't'; }

  private:
    PGresult* r_;
    int i_;
};

// Runs one prepared statement for one item and lets `fill` copy each row into an element already
// built with its defaults. The values must be copied, since the result is cleared before the
// vector is returned.
template <class T, class Fill>
std::vector<T> rawRead(PGconn* pg, const char* statement, const std::string& item, Fill fill) {
    const char* values[] = {item.c_str()};
    PGresult* r = PQexecPrepared(pg, statement, 1, values, nullptr, nullptr, 0);
    check(r, statement);
    const int rows = PQntuples(r);
    std::vector<T> out(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) fill(Row(r, i), out[static_cast<std::size_t>(i)]);
    PQclear(r);
    return out;
}

// Does the raw side's whole work for one item: three statements, each row copied into a struct.
// The returned row count, 1 + 2 + 1 for a seeded item, is what the caller checks.
std::size_t rawItem(PGconn* pg, int item) {
    const std::string key = std::to_string(item);
    const auto vouchers = rawRead<RawVoucher>(pg, "voucher", key, [](const Row& w, RawVoucher& v) {
        w.number(0, v.key);
        w.number(1, v.item);
        v.finalizacao = w.boolean(2);
        w.number(3, v.integracao);
        v.tipo = w.text(4);
        v.voucher = w.text(5);
        w.number(6, v.valor);
        v.rateio = w.boolean(7);
        v.cashback = w.boolean(8);
        v.fidelidade = w.text(9);
        w.number(10, v.taxaTotal);
        w.number(11, v.taxa);
    });
    const auto variaveis =
        rawRead<RawVariavel>(pg, "variavel", key, [](const Row& w, RawVariavel& v) {
            w.number(0, v.key);
            w.number(1, v.item);
            w.number(2, v.produto);
            w.number(3, v.quantidade);
            w.number(4, v.qtdEstoque);
            w.number(5, v.precoUnitario);
            w.number(6, v.total);
            v.estoque = w.text(7);
            w.number(8, v.complemento);
            v.tipo = w.text(9);
            w.number(10, v.precoCusto);
            w.number(11, v.custoUnitario);
            w.number(12, v.custoMedio);
        });
    const auto mesas = rawRead<int>(pg, "mesa", key, [](const Row& w, int& m) { w.number(0, m); });
    return vouchers.size() + variaveis.size() + mesas.size();
}

// Carries the raw rate over to BM_DaoItemRecords; 0 means that the raw case has not run.
double rawRate = 0;

void BM_RawItemRecords(benchmark::State& state) {
    PGconn* pg = session().get();
    // A static initializer runs once per process, while the benchmark function may be entered
    // again, for example with repetitions. Preparing the same names twice on one connection would
    // fail.
    static const bool prepared = [&] {
        for (const auto& [name, sql] : {std::pair{"voucher", kRawVoucher},
                                        std::pair{"variavel", kRawVariavel},
                                        std::pair{"mesa", kRawMesa}}) {
            PGresult* r = PQprepare(pg, name, sql, 0, nullptr);
            check(r, "prepare");
            PQclear(r);
        }
        return true;
    }();
    (void)prepared;
    for (auto _ : state) {
        std::size_t rows = 0;
        const double seconds = timed([&] {
            for (int item = 1; item <= kItems; ++item) rows += rawItem(pg, item);
        });
        // A wrong total means that rows were missed or met twice, so the case is marked as failed.
        if (rows != kRowsPerItem * kItems) state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        rawRate = kItems / seconds;
        state.counters["items_per_s"] = rawRate;
    }
}

// Times the same three reads per item through the data access, with the same row check, so that
// its rate can be set against rawRate.
void BM_DaoItemRecords(benchmark::State& state) {
    // Declared before the context, whose callback refers to it, so it is still alive when the
    // context ends. The log text is only measured here and not written out.
    std::size_t loggedBytes = 0;
    persistence::ScopedLocalContext context(
        session(), [&](std::string_view text) { loggedBytes += text.size(); });
    for (auto _ : state) {
        std::size_t rows = 0;
        const double seconds = timed([&] {
            for (int item = 1; item <= kItems; ++item) {
                rows += model::TVendaItemVoucherDao::getItens(item).size();
                rows += model::TVendaItemVariavelDao::getItens(item).size();
                rows += model::TVendaItemRestauranteDao::getItens(item).size();
            }
        });
        if (rows != kRowsPerItem * kItems) state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        const double rate = kItems / seconds;
        state.counters["items_per_s"] = rate;
        // Left out when the raw case was filtered away, which also avoids a division by zero. A
        // value of 0.7 means 70 percent of the raw rate.
        if (rawRate > 0) state.counters["vs_raw"] = rate / rawRate;
    }
}


// Where the difference lies: the same raw reads sent unprepared, as the generic list read
// sends its statements (the server parses and plans each one again) ...
void BM_RawUnprepared(benchmark::State& state) {
    PGconn* pg = session().get();
    for (auto _ : state) {
        std::size_t rows = 0;
        const double seconds = timed([&] {
            for (int item = 1; item <= kItems; ++item) {
                const std::string key = std::to_string(item);
                const char* values[] = {key.c_str()};
                for (const char* sql : {kRawVoucher, kRawVariavel, kRawMesa}) {
                    // Without a statement name the server handles the SQL text anew on each call.
                    // The null type list leaves it to infer the type of $1 from the column it is
                    // compared with.
                    PGresult* r = PQexecParams(pg, sql, 1, nullptr, values, nullptr, nullptr, 0);
                    check(r, "select");
                    // Rows are only counted and not copied into structs, so this case measures the
                    // sending and planning without the conversion that rawItem does.
                    rows += static_cast<std::size_t>(PQntuples(r));
                    PQclear(r);
                }
            }
        });
        if (rows != kRowsPerItem * kItems) state.SkipWithError("unexpected row count");
        state.SetIterationTime(seconds);
        state.counters["items_per_s"] = kItems / seconds;
    }
}

// ... and what the class-word translation of the three statements costs for as many items.
void BM_ClassWordTranslation(benchmark::State& state) {
    // Called for its side effect: it registers the entities, whose class names the translation
    // below has to resolve.
    session();
    // The first two name classes that must become tables; the third already uses the table name,
    // so it shows the cost of passing through text without a class word.
    constexpr const char* kClassWords[] = {
        "select *   from TVendaItemVoucher  where TVendaItemVoucher.viv_cd_venda_item = $1",
        "select *   from TVendaItemVariavel  where TVendaItemVariavel.viv_cd_venda_item = $1",
        "select vei_cd_mesa as vir_cd_mesa from itemped where vei_cd_itemped = $1 and"
        " vei_cd_mesa > 0"};
    for (auto _ : state) {
        std::size_t bytes = 0;
        const double seconds = timed([&] {
            for (int item = 1; item <= kItems; ++item) {
                for (const char* q : kClassWords) {
                    bytes += persistence::UtilsSQL::ConverteClasseToSQL(q, false).size();
                }
            }
        });
        // Keeps the compiler from treating the summed lengths as unused and dropping work that
        // leads to them.
        benchmark::DoNotOptimize(bytes);
        state.SetIterationTime(seconds);
        state.counters["items_per_s"] = kItems / seconds;
    }
}

// Order matters: the data access case compares with the raw case run just before it.
BENCHMARK(BM_RawItemRecords)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Must stay after the raw case, which sets the rawRate it divides by.
BENCHMARK(BM_DaoItemRecords)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawUnprepared)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassWordTranslation)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

// Defines main, so it must stay outside the namespaces.
BENCHMARK_MAIN();
