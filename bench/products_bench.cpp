// The product record's two hot paths on the tests' throw-away cluster with the site schema:
// 10 000 `alterar` of whole products (every mapped column written back, the sale price
// changed), and 10 000 unsent-quantity sums over 100 000 sale items, each against the same
// statements as raw libpq prepared statements in the same run. The raw update keeps each
// product as the texts it read and changes the price text; the raw sum reads its one value.
// The data access's figures include building its log texts (a sink that drops them is
// installed, as the service always has one). The goal is at least 0.7 of the raw rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "model/products/produto_dao.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"
#include "unsent_quantity.hpp"

namespace talvery::bench {

namespace {

using model::TProduto;
using model::TProdutoDao;

const int kProducts = sized(10'000, 100);
const int kItems = sized(100'000, 1'000);
constexpr int kItemsPerSale = 5;

std::string code(int product) { return padded(product, 5); }

struct Session {
    Session() : conn(siteDatabase("products_bench")) {
        const std::string products = std::to_string(kProducts);
        const std::string sales = std::to_string(kItems / kItemsPerSale);
        conn.exec("insert into produtos (idt, codpro, nompro, valvenda, custo, tpprod, uni)"
                  " select i, lpad(i::text, 5, '0'), 'Produto ' || i, 10 + i % 7, 5, 'PRODUTO',"
                  " 'UN' from generate_series(1, " + products + ") as i");
        // Most sales finalised and unsent; every 10th cancelled, every 7th sent, every 13th of
        // model "55", every 11th with an NFC-e in status "I".
        conn.exec("insert into pedido (codi, situ, ven_cd_venda, ven_fl_pedido_finalizado,"
                  " ven_ds_modelo) select lpad(i::text, 8, '0'),"
                  " case when i % 10 = 0 then 'X' end, case when i % 7 = 0 then i end, 'S',"
                  " case when i % 13 = 0 then '55' else '65' end"
                  " from generate_series(1, " + sales + ") as i");
        conn.exec("insert into nfce (nfc_cd_pedido, nfc_fl_status) select lpad(i::text, 8, '0'),"
                  " case when i % 11 = 0 then 'I' else 'A' end"
                  " from generate_series(1, " + sales + ") as i");
        conn.exec("insert into itemped (pedido, codpec, quant, vei_cd_estoque)"
                  " select lpad((1 + i / " + std::to_string(kItemsPerSale) + ")::text, 8, '0'),"
                  " lpad((1 + i % " + products + ")::text, 5, '0'), 1 + i % 3, 1 + i % 4"
                  " from generate_series(0, " + std::to_string(kItems - 1) + ") as i");
        prepareUnsentQuantity(conn);
        for (const char* table : {"produtos", "pedido", "nfce", "itemped"}) {
            conn.exec(std::string("vacuum analyze ") + table);
        }
    }
    db::Connection conn;
};

Session& session() {
    static Session s;
    return s;
}

// The key and price columns' places in the mapped columns, and the statement the data access
// runs for an update: every other column assigned, $n following the mapped columns' order.
struct UpdateShape {
    std::string columnList;
    std::string sql;
    std::size_t key = 0;
    std::size_t price = 0;
};

UpdateShape updateShape() {
    const auto& columns = TProduto::staticClass().mappedColumns();
    UpdateShape shape;
    std::string assignments;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) shape.columnList += ',';
        shape.columnList += columns[i].column;
        if (columns[i].column == "IDT") {
            shape.key = i;
            continue;
        }
        if (columns[i].column == "VALVENDA") shape.price = i;
        if (!assignments.empty()) assignments += ',';
        assignments += columns[i].column + " = $" + std::to_string(i + 1);
    }
    shape.sql = "UPDATE PRODUTOS SET " + assignments + " WHERE IDT = $" +
                std::to_string(shape.key + 1);
    return shape;
}

void finish(benchmark::State& state, double seconds, int operations) {
    state.SetIterationTime(seconds);
    state.counters["ops_per_s"] = operations / seconds;
    state.counters["us_per_op"] = seconds * 1e6 / operations;
}

void BM_Alterar_Dao(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        auto products = TProdutoDao::readList("select * from TProduto ");
        if (products.size() != static_cast<std::size_t>(kProducts)) std::abort();
        const double seconds = timed([&] {
            s.conn.exec("begin");
            for (auto& p : products) {
                p->pun_vl_preco_venda += 0.5;
                if (!TProdutoDao::alterar(*p)) std::abort();
            }
            s.conn.exec("commit");
        });
        finish(state, seconds, kProducts);
    }
}

void BM_Alterar_Raw(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    const UpdateShape shape = updateShape();
    prepare(pg, "raw_update", shape.sql);
    for (auto _ : state) {
        PGresult* r = PQexec(pg, ("SELECT " + shape.columnList + " FROM PRODUTOS").c_str());
        check(r, "raw_read");
        std::vector<std::vector<std::optional<std::string>>> products(
            static_cast<std::size_t>(PQntuples(r)));
        for (int i = 0; i < PQntuples(r); ++i) {
            auto& row = products[static_cast<std::size_t>(i)];
            for (int c = 0; c < PQnfields(r); ++c) {
                if (PQgetisnull(r, i, c)) {
                    row.emplace_back();
                } else {
                    row.emplace_back(std::string(PQgetvalue(r, i, c)));
                }
            }
        }
        PQclear(r);
        const double seconds = timed([&] {
            PQclear(PQexec(pg, "begin"));
            for (auto& row : products) {
                auto& price = row[shape.price];
                price = std::to_string(std::stod(price.value_or("0")) + 0.5);
                PGresult* u = runPrepared(pg, "raw_update", row);
                if (std::string_view(PQcmdTuples(u)) != "1") std::abort();
                PQclear(u);
            }
            PQclear(PQexec(pg, "commit"));
        });
        finish(state, seconds, kProducts);
    }
    deallocate(pg, {"raw_update"});
}

// Both sides add up every product's sum; the totals must agree.
double daoTotal = 0;
double rawTotal = 0;

void BM_QuantidadeNaoProcessada_Dao(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        double total = 0;
        const double seconds = timed([&] {
            for (int p = 1; p <= kProducts; ++p) {
                total += TProdutoDao::QuantidadeNaoProcessada(code(p), 0);
            }
        });
        daoTotal = total;
        finish(state, seconds, kProducts);
    }
}

void BM_QuantidadeNaoProcessada_Raw(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    prepare(pg, "raw_sum", kRawUnsentQuantity);
    for (auto _ : state) {
        double total = 0;
        const double seconds = timed([&] {
            for (int p = 1; p <= kProducts; ++p) {
                PGresult* r = runPrepared(pg, "raw_sum", {code(p)});
                if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0)) {
                    total += std::strtod(PQgetvalue(r, 0, 0), nullptr);
                }
                PQclear(r);
            }
        });
        rawTotal = total;
        finish(state, seconds, kProducts);
    }
    deallocate(pg, {"raw_sum"});
}

void BM_QuantidadeNaoProcessada_Agree(benchmark::State& state) {
    for (auto _ : state) {
        // With interleaved repetitions one side may not have run yet.
        if (daoTotal != 0 && rawTotal != 0 && daoTotal != rawTotal) {
            std::fprintf(stderr, "sums differ: %f against %f\n", daoTotal, rawTotal);
            std::abort();
        }
    }
    state.counters["total"] = daoTotal;
}

BENCHMARK(BM_Alterar_Raw)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alterar_Dao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantidadeNaoProcessada_Raw)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantidadeNaoProcessada_Dao)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantidadeNaoProcessada_Agree)->Iterations(1);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
