// Replacing the child lists of 10 000 products as the product download does, each product in
// its own transaction: three barcodes, two kit components and four stock balances, the
// balances corrected by unsent local sales (two items per product, at locations 1 and 2), so
// the product-wide sum and the per-location sums run. Through the data-access classes against
// the same statements as raw libpq prepared statements in the same run, on the tests'
// throw-away cluster with the site schema. The data access's figure includes the class-word
// translation and building its log texts. The goal is at least 0.7 of the raw rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "model/products/produto_codigo_barra_dao.hpp"
#include "model/products/produto_dao.hpp"
#include "model/products/produto_kit_dao.hpp"
#include "model/products/saldo_estoque_dao.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"
#include "unsent_quantity.hpp"

namespace talvery::bench {

namespace {

using model::TProdutoCodigoBarra;
using model::TProdutoCodigoBarraDao;
using model::TProdutoDao;
using model::TProdutoKit;
using model::TProdutoKitDao;
using model::TSaldoEstoque;
using model::TSaldoEstoqueDao;

// The seed SQL builds codes with lpad(..., 5, '0'), and lpad cuts longer text: product 100000
// would become '10000', the code of another product. The count must therefore stay below 100 000.
const int kProducts = sized(10'000, 100);
constexpr int kBarcodes = 3;
constexpr int kComponents = 2;
// Locations run from 1 to this number. checkEndState writes the four balances out as numbers, so a
// change here needs a change there, and locations 1 and 2 must remain because the sales sit on
// them.
constexpr int kBalances = 4;

// Must give the same text as the lpad in the seed SQL, since barcodes, kit components and sale
// items are matched to a product by this code and not by its numeric id.
std::string code(int product) { return padded(product, 5); }

struct Session {
    Session() : conn(siteDatabase("product_lists_bench")) {
        const std::string products = std::to_string(kProducts);
        conn.exec("insert into produtos (idt, codpro) select i, lpad(i::text, 5, '0')"
                  " from generate_series(1, " + products + ") as i");
        // One stock location for each balance, numbered as lists() numbers them.
        conn.exec("insert into estoque (est_cd_estoque, idt, est_ds_estoque)"
                  " select i, i, 'Deposito ' || i from generate_series(1, " +
                  std::to_string(kBalances) + ") as i");
        // The lists as a previous download left them.
        conn.exec("insert into produto_cbarra (codproduto, cbarra, pcb_bl_principal)"
                  " select lpad(i::text, 5, '0'), '789' || i || b, b = 1"
                  " from generate_series(1, " + products + ") as i, generate_series(1, " +
                  std::to_string(kBarcodes) + ") as b");
        // Uses the same formula as lists(), so a product's components are the two products two and
        // three places on, wrapping at the end: of 10 000 products, number 10 000 gets 1 + 10 001
        // % 10 000 = 2, and then 3.
        conn.exec("insert into produtos_insumos (codpro_composto, codpro_insumo, quantidade)"
                  " select lpad(i::text, 5, '0'), lpad((1 + (i + k) % " + products +
                  ")::text, 5, '0'), k from generate_series(1, " + products +
                  ") as i, generate_series(1, " + std::to_string(kComponents) + ") as k");
        // Each balance starts at 10 while the download brings 11 to 14, so rows that were not
        // replaced show up in the sum that checkEndState takes.
        conn.exec("insert into saldo_estoque (sle_cd_produto, sle_vl_padrao, sle_vl_estoque,"
                  " sle_cd_estoque) select i, 0, 10, e from generate_series(1, " + products +
                  ") as i, generate_series(1, " + std::to_string(kBalances) + ") as e");
        // One finalised unsent sale per product with an item at location 1 and one at 2.
        conn.exec("insert into pedido (codi, ven_fl_pedido_finalizado, ven_ds_modelo)"
                  " select lpad(i::text, 8, '0'), 'S', '65' from generate_series(1, " + products +
                  ") as i");
        // The quantity equals the location number, so each product has 1 unsent at location 1 and
        // 2 at location 2, 3 in all. Locations 3 and 4 have no sale items.
        conn.exec("insert into itemped (pedido, codpec, quant, vei_cd_estoque)"
                  " select lpad(i::text, 8, '0'), lpad(i::text, 5, '0'), e, e"
                  " from generate_series(1, " + products + ") as i, generate_series(1, 2) as e");
        prepareUnsentQuantity(conn);
        // Nor does the site schema index the lists by product.
        conn.exec("create index if not exists produto_cbarra_codproduto_bench"
                  " on produto_cbarra (codproduto)");
        conn.exec("create index if not exists produtos_insumos_composto_bench"
                  " on produtos_insumos (codpro_composto)");
        conn.exec("create index if not exists saldo_estoque_produto_bench"
                  " on saldo_estoque (sle_cd_produto)");
        // Runs last, once the rows and indexes exist, so that the planner has statistics for the
        // loaded tables. PostgreSQL refuses vacuum inside a transaction block, so no "begin" may
        // be open here.
        for (const char* table : {"produtos", "produto_cbarra", "produtos_insumos",
                                  "saldo_estoque", "pedido", "itemped"}) {
            conn.exec(std::string("vacuum analyze ") + table);
        }
    }
    // Shared by both benchmarks: the raw side takes its PGconn from it, the data-access side runs
    // on it through the local context.
    db::Connection conn;
};

// Built on the first call, which both benchmarks make before their clock starts. The later
// benchmark finds the rows the earlier one left, which works because each run replaces the lists
// with equal ones.
Session& session() {
    static Session s;
    return s;
}

// One product's lists as the cloud sends them.
struct Lists {
    TProdutoCodigoBarraDao::List barcodes;
    TProdutoKitDao::List components;
    TSaldoEstoqueDao::List balances;
};

// Each entry is owned by its list, and the lists can be used up once: the data-access side moves
// them away.
Lists lists(int product) {
    Lists l;
    for (int b = 1; b <= kBarcodes; ++b) {
        auto e = std::make_unique<TProdutoCodigoBarra>();
        // Gives the same text as the seed's '789' || i || b as long as b is one digit: product 12,
        // barcode 3 is 789123 in both.
        e->pcb_ds_produto_codigo_barra = "789" + std::to_string(product * 10 + b);
        e->pcb_bl_principal = b == 1;
        e->pcb_cd_produto = product;
        l.barcodes.push_back(std::move(e));
    }
    for (int k = 1; k <= kComponents; ++k) {
        auto e = std::make_unique<TProdutoKit>();
        e->setPrkDsProdutoInsumoReferencia(code(1 + (product + k) % kProducts));
        e->prk_vl_quantidade = k;
        e->prk_cd_produto_composto = product;
        l.components.push_back(std::move(e));
    }
    for (int s = 1; s <= kBalances; ++s) {
        auto e = std::make_unique<TSaldoEstoque>();
        e->sle_cd_produto = product;
        e->sle_cd_estoque = s;
        e->sle_vl_estoque = 10 + s;
        l.balances.push_back(std::move(e));
    }
    return l;
}

// All lists are built in advance so that allocating them stays outside the timed part. Product p
// is at index p - 1.
std::vector<Lists> download() {
    std::vector<Lists> all;
    all.reserve(kProducts);
    for (int p = 1; p <= kProducts; ++p) all.push_back(lists(p));
    return all;
}

// Both sides must leave every product exactly its downloaded lists, the balances corrected by
// the two unsent items (quantities 1 and 2 at locations 1 and 2).
void checkEndState(db::Connection& conn) {
    const db::Result r = conn.exec(
        "select (select count(*) from produto_cbarra), (select count(*) from produtos_insumos),"
        " (select count(*) from saldo_estoque), (select sum(sle_vl_estoque) from saldo_estoque)");
    // In the order of the selected columns. A product's balances arrive as 11 + 12 + 13 + 14 = 50
    // and lose the 3 unsent, leaving 47, or 470 000 for 10 000 products. A skipped correction
    // would leave 50.
    const std::string expected[] = {std::to_string(kProducts * kBarcodes),
                                    std::to_string(kProducts * kComponents),
                                    std::to_string(kProducts * kBalances),
                                    std::to_string(kProducts * (4 * 10 + 1 + 2 + 3 + 4 - 3))};
    for (int c = 0; c < 4; ++c) {
        // The cast to long drops the decimals, so that the text can be compared with the whole
        // numbers expected.
        const std::string got = std::to_string(static_cast<long>(r.getDouble(0, c)));
        if (got != expected[c]) {
            std::fprintf(stderr, "column %d: %s, expected %s\n", c, got.c_str(),
                         expected[c].c_str());
            std::abort();
        }
    }
}

// Called after the clock has stopped, so the check costs nothing in the figures, and a wrong end
// state aborts before a time is recorded.
void finish(benchmark::State& state, double seconds) {
    checkEndState(session().conn);
    state.SetIterationTime(seconds);
    state.counters["products_per_s"] = kProducts / seconds;
    state.counters["us_per_product"] = seconds * 1e6 / kProducts;
}

void BM_Dao(benchmark::State& state) {
    auto& s = session();
    // The data-access calls below are static and take no connection, so this context has to
    // outlive them.
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        // Made anew in each iteration because the inserts below move the lists out.
        auto all = download();
        const double seconds = timed([&] {
            for (int p = 1; p <= kProducts; ++p) {
                Lists& l = all[static_cast<std::size_t>(p - 1)];
                const std::string c = code(p);
                s.conn.exec("begin");
                TProdutoCodigoBarraDao::excluirListaPorProduto(c);
                TProdutoCodigoBarraDao::incluirListaEmProduto(c, std::move(l.barcodes));
                TProdutoKitDao::excluirListaPorProduto(c);
                TProdutoKitDao::incluirListaEmProduto(c, std::move(l.components));
                // Taken once per product and handed to the balance insert, as the raw side takes
                // "raw_sum" before it decides on sums per location.
                const double naoProcessada = TProdutoDao::QuantidadeNaoProcessada(c, 0);
                TSaldoEstoqueDao::excluirListaPorProduto(p);
                TSaldoEstoqueDao::incluirListaEmProduto(std::move(l.balances), c, naoProcessada);
                s.conn.exec("commit");
            }
        });
        finish(state, seconds);
    }
}

std::string boolean(bool v) { return v ? "true" : "false"; }

void run(PGconn* pg, const char* name, const std::vector<std::optional<std::string>>& values) {
    PQclear(runPrepared(pg, name, values));
}

// A missing row or a null, which SQL's sum gives when no item matches, counts as 0. The value is
// converted before PQclear because PQgetvalue points into the result.
double sum(PGconn* pg, const char* name, const std::vector<std::optional<std::string>>& values) {
    PGresult* r = runPrepared(pg, name, values);
    double out = 0;
    if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) out = std::strtod(PQgetvalue(r, 0, 0), nullptr);
    PQclear(r);
    return out;
}

void BM_RawLibpq(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    // Prepared before the clock starts. The placeholder counts of the two multi-row inserts are
    // fixed here, so each product must bring exactly kBarcodes and kBalances rows: 3 x 3 = 9 and 4
    // x 4 = 16 values.
    prepare(pg, "raw_barcodes",
            "select * from produto_cbarra where produto_cbarra.codproduto = $1");
    prepare(pg, "raw_barcode_delete", "DELETE FROM PRODUTO_CBARRA WHERE CODPRODUTO = $1");
    prepare(pg, "raw_barcode_insert",
            "INSERT INTO PRODUTO_CBARRA ( CODPRODUTO,CBARRA,pcb_bl_principal ) VALUES " +
                rowPlaceholders(kBarcodes, 3));
    prepare(pg, "raw_kit_delete",
            "delete from produtos_insumos where produtos_insumos.codpro_composto = $1");
    prepare(pg, "raw_kit_insert",
            "INSERT INTO PRODUTOS_INSUMOS ( CODPRO_COMPOSTO,CODPRO_INSUMO,QUANTIDADE,variavel,"
            "itens_variavel,descricao,prk_cd_rateio ) VALUES ( $1,$2,$3,$4,$5,$6,$7 )");
    prepare(pg, "raw_sum", kRawUnsentQuantity);
    // The added condition takes the location as a second parameter, after the product code.
    prepare(pg, "raw_sum_at", std::string(kRawUnsentQuantity) + kRawUnsentQuantityAtLocation);
    prepare(pg, "raw_balances", "select * from saldo_estoque where saldo_estoque.sle_cd_produto = $1");
    prepare(pg, "raw_balance_delete",
            "DELETE FROM SALDO_ESTOQUE WHERE sle_cd_estoque = $1 AND sle_cd_produto = $2");
    prepare(pg, "raw_balance_insert",
            "INSERT INTO SALDO_ESTOQUE ( sle_cd_produto,sle_vl_padrao,sle_vl_estoque,"
            "sle_cd_estoque ) VALUES " + rowPlaceholders(kBalances, 4));
    for (auto _ : state) {
        auto all = download();
        const double seconds = timed([&] {
            std::vector<std::optional<std::string>> v;
            for (int p = 1; p <= kProducts; ++p) {
                Lists& l = all[static_cast<std::size_t>(p - 1)];
                const std::string c = code(p);
                const std::string id = std::to_string(p);
                PQclear(PQexec(pg, "begin"));

                PGresult* r = runPrepared(pg, "raw_barcodes", {c});
                const auto stored = rawRows(r);
                // The column is looked up by name because "select *" promises no order, and before
                // PQclear because the result is gone afterwards. The rows in stored are still read
                // after that.
                const int key = PQfnumber(r, "codproduto");
                PQclear(r);
                // One delete per stored row, although the statement matches on the product code
                // alone: with three barcodes the first delete removes all three and the next two
                // find nothing.
                for (const RawRow& row : stored) {
                    run(pg, "raw_barcode_delete", {row[static_cast<std::size_t>(key)].text});
                }
                v.clear();
                for (const auto& b : l.barcodes) {
                    v.insert(v.end(), {c, b->pcb_ds_produto_codigo_barra,
                                       boolean(b->pcb_bl_principal)});
                }
                run(pg, "raw_barcode_insert", v);

                // The kit goes the other way round: one delete for the whole list, then one insert
                // per component.
                run(pg, "raw_kit_delete", {c});
                for (const auto& k : l.components) {
                    run(pg, "raw_kit_insert",
                        {c, k->prk_ds_produto_insumo_referencia,
                         std::to_string(k->prk_vl_quantidade), boolean(k->prk_bl_variavel),
                         k->json_produto_kit_variavel, k->pkv_ds_produto_kit_variavel,
                         std::to_string(k->prk_cd_rateio)});
                }

                const double naoProcessada = sum(pg, "raw_sum", {c});
                r = runPrepared(pg, "raw_balances", {id});
                const auto balances = rawRows(r);
                const auto location = static_cast<std::size_t>(PQfnumber(r, "sle_cd_estoque"));
                const auto product = static_cast<std::size_t>(PQfnumber(r, "sle_cd_produto"));
                PQclear(r);
                for (const RawRow& row : balances) {
                    // Unlike the barcode delete, this one removes a single location's balance. The
                    // casts to int keep decimals out of the key texts.
                    run(pg, "raw_balance_delete",
                        {std::to_string(static_cast<int>(row[location].number)),
                         std::to_string(static_cast<int>(row[product].number))});
                }
                v.clear();
                for (const auto& b : l.balances) {
                    double estoque = b->sle_vl_estoque;
                    // The per-location sums run only if the product has an unsent quantity. Here
                    // it has, so each product costs four more queries, two of them for locations
                    // without sales.
                    if (naoProcessada != 0) {
                        // The sum is added, so it has to come back negative for sold items to meet
                        // the end-state check: location 1 goes from 11 to 10, location 2 from 12
                        // to 10, and 3 and 4 stay at 13 and 14.
                        estoque += sum(pg, "raw_sum_at", {c, std::to_string(b->sle_cd_estoque)});
                    }
                    v.insert(v.end(), {std::to_string(b->sle_cd_produto),
                                       std::to_string(b->sle_vl_padrao), std::to_string(estoque),
                                       std::to_string(b->sle_cd_estoque)});
                }
                run(pg, "raw_balance_insert", v);
                PQclear(PQexec(pg, "commit"));
            }
        });
        finish(state, seconds);
    }
    // Prepared names live as long as the connection, which the session keeps open. Without this,
    // running the benchmark again in the same process would fail on names already in use.
    deallocate(pg, {"raw_barcodes", "raw_barcode_delete", "raw_barcode_insert", "raw_kit_delete",
                    "raw_kit_insert", "raw_sum", "raw_sum_at", "raw_balances",
                    "raw_balance_delete", "raw_balance_insert"});
}

// One iteration already covers all the products. Manual time makes the library report what
// finish() sets, leaving out download() and the end-state check.
BENCHMARK(BM_RawLibpq)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
