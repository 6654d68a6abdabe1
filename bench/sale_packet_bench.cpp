// Everything the sales upload reads for a packet of 10 sales with 20 items each - the items, the
// check of their tax values (one statement per sale), the payment forms, the cost centre and the
// driver: 5 statements per sale, where an item-by-item check made 24 - for 100
// packets in a row (1 000 sales, 20 000 items), through the data-access classes against the
// same selects as raw libpq prepared statements in the same run, on the tests' throw-away
// cluster with the site schema. The raw side converts every column of its rows by type (numbers
// parsed, texts copied), as a hand-written reader filling structs would. The data access's
// figure includes the class-word translation and building its log texts; its `check_share` is
// the part of its time spent in the tax check. The goal is at least 0.7 of the raw rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "model/sales/registry.hpp"
#include "model/sales/venda_centro_custo_dao.hpp"
#include "model/sales/venda_item_dao.hpp"
#include "model/sales/venda_motorista_dao.hpp"
#include "model/sales/venda_prazo_dao.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"

namespace talvery::bench {

namespace {

using model::TVendaCentroCustoDao;
using model::TVendaItemDao;
using model::TVendaMotoristaDao;
using model::TVendaPrazoDao;

const int kPackets = sized(100, 2);
constexpr int kSalesPerPacket = 10;
constexpr int kItemsPerSale = 20;
const int kSales = kPackets * kSalesPerPacket;

std::string code(int sale) { return padded(sale, 8); }

struct Session {
    Session() : conn(siteDatabase("sale_packet_bench")) {
        const std::string sales = std::to_string(kSales);
        conn.exec("insert into pedido (codi, ven_fl_pedido_finalizado, ven_ds_modelo)"
                  " select lpad(i::text, 8, '0'), 'S', '65' from generate_series(1, " + sales +
                  ") as i");
        // Every 5th item lacks its PIS value, so the check answers both ways.
        conn.exec("insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem,"
                  " vei_vl_base_calc_icms, vei_vl_icms, vei_vl_base_calc_pis, vei_vl_pr_pis,"
                  " vei_vl_pis, vei_vl_base_calc_cofins, vei_vl_pr_cofins, vei_vl_cofins)"
                  " select g, lpad((1 + (g - 1) / " + std::to_string(kItemsPerSale) +
                  ")::text, 8, '0'), lpad((1 + g % 500)::text, 5, '0'), 1 + g % 3, 4.5,"
                  " 4.5 * (1 + g % 3), 4.5, 0.81, 4.5, 1.65, case when g % 5 <> 0 then 0.07 end,"
                  " 4.5, 7.6, 0.34 from generate_series(1, " +
                  std::to_string(kSales * kItemsPerSale) + ") as g");
        conn.exec("insert into formaspagrecebida (pedido, nomeforma, valor, codpra, codadm)"
                  " select lpad(i::text, 8, '0'), f, 10, '001', '01' from generate_series(1, " +
                  sales + ") as i, unnest(array['DINHEIRO', 'CARTAO', 'TROCO']) as f");
        conn.exec("insert into venda_centro_custo (vcc_cd_venda_centro_custo, vcc_ds_pedido,"
                  " vcc_cd_cliente_centro_custo) select i, lpad(i::text, 8, '0'), 1 + i % 9"
                  " from generate_series(1, " + sales + ") as i");
        conn.exec("insert into venda_motorista (vmo_cd_venda_motorista, vmo_ds_pedido,"
                  " vmo_ds_motorista) select i, lpad(i::text, 8, '0'), ' Motorista ' || i"
                  " from generate_series(1, " + sales + ") as i");
        // The site schema does not index the payment forms by sale.
        conn.exec("create index if not exists formaspagrecebida_pedido_bench"
                  " on formaspagrecebida (pedido)");
        for (const char* table : {"pedido", "itemped", "formaspagrecebida", "venda_centro_custo",
                                  "venda_motorista"}) {
            conn.exec(std::string("vacuum analyze ") + table);
        }
        model::registerSalesEntities(persistence::EntityRegistry::global());
    }
    db::Connection conn;
};

Session& session() {
    static Session s;
    return s;
}

void finish(benchmark::State& state, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["packets_per_s"] = kPackets / seconds;
    state.counters["ms_per_packet"] = seconds * 1e3 / kPackets;
}

// Both sides count the rows they read and the items the check passed; the counts must agree.
struct Counts {
    std::size_t rows = 0;
    std::size_t filled = 0;
    bool operator==(const Counts&) const = default;
};
Counts daoCounts;
Counts rawCounts;

void BM_Dao(benchmark::State& state) {
    auto& s = session();
    persistence::ScopedLocalContext context(s.conn, [](std::string_view) {});
    for (auto _ : state) {
        Counts counts;
        double checkSeconds = 0;
        const double seconds = timed([&] {
            for (int packet = 0; packet < kPackets; ++packet) {
                for (int n = 1; n <= kSalesPerPacket; ++n) {
                    const std::string sale = code(packet * kSalesPerPacket + n);
                    const auto items = TVendaItemDao::getItens(sale);
                    checkSeconds += timed([&] {
                        const auto filled = TVendaItemDao::valoresImpostosPreenchidos(sale);
                        for (const auto& item : items) {
                            counts.filled += filled.contains(item->vei_cd_itemped);
                        }
                    });
                    const auto forms = TVendaPrazoDao::consultar(sale, "");
                    const auto centre = TVendaCentroCustoDao::readPorPedido(sale);
                    const auto driver = TVendaMotoristaDao::readPorPedido(sale);
                    counts.rows += items.size() + forms.size() +
                                   (centre->vcc_cd_venda_centro_custo != 0) +
                                   !driver->vmo_ds_motorista.empty();
                }
            }
        });
        daoCounts = counts;
        finish(state, seconds);
        state.counters["check_share"] = checkSeconds / seconds;
    }
}

void BM_RawLibpq(benchmark::State& state) {
    auto& s = session();
    PGconn* pg = s.conn.get();
    prepare(pg, "raw_items", "select * from itemped where itemped.pedido = $1");
    prepare(pg, "raw_check",
            "select i.vei_cd_itemped from itemped i where i.vei_cd_itemped in"
            " (select vei_cd_itemped from itemped where pedido = $1) group by i.vei_cd_itemped"
            " having bool_and(vei_vl_base_calc_icms is not null and vei_vl_icms is not null"
            " and vei_vl_base_calc_pis is not null and vei_vl_pr_pis is not null"
            " and vei_vl_pis is not null and vei_vl_base_calc_cofins is not null"
            " and vei_vl_pr_cofins is not null and vei_vl_cofins is not null)");
    prepare(pg, "raw_forms",
            "select * from formaspagrecebida where formaspagrecebida.pedido = $1"
            " and formaspagrecebida.nomeforma <> 'TROCO'");
    prepare(pg, "raw_centre",
            "select * from venda_centro_custo where venda_centro_custo.vcc_ds_pedido = $1");
    prepare(pg, "raw_driver",
            "select * from venda_motorista where venda_motorista.vmo_ds_pedido = $1");
    const auto first = [&](const char* name, const std::string& sale) {
        PGresult* r = runPrepared(pg, name, {sale});
        auto rows = rawRows(r);
        PQclear(r);
        if (rows.size() > 1) rows.resize(1);
        return rows;
    };
    for (auto _ : state) {
        Counts counts;
        const double seconds = timed([&] {
            for (int packet = 0; packet < kPackets; ++packet) {
                for (int n = 1; n <= kSalesPerPacket; ++n) {
                    const std::string sale = code(packet * kSalesPerPacket + n);
                    PGresult* r = runPrepared(pg, "raw_items", {sale});
                    const auto items = rawRows(r);
                    const auto key = static_cast<std::size_t>(PQfnumber(r, "vei_cd_itemped"));
                    PQclear(r);
                    PGresult* c = runPrepared(pg, "raw_check", {sale});
                    std::unordered_set<int> filled;
                    for (int i = 0; i < PQntuples(c); ++i) {
                        filled.insert(std::atoi(PQgetvalue(c, i, 0)));
                    }
                    PQclear(c);
                    for (const RawRow& item : items) {
                        counts.filled += filled.contains(static_cast<int>(item[key].number));
                    }
                    r = runPrepared(pg, "raw_forms", {sale});
                    const auto forms = rawRows(r);
                    PQclear(r);
                    counts.rows += items.size() + forms.size() + first("raw_centre", sale).size() +
                                   first("raw_driver", sale).size();
                }
            }
        });
        rawCounts = counts;
        finish(state, seconds);
    }
    deallocate(pg, {"raw_items", "raw_check", "raw_forms", "raw_centre", "raw_driver"});
}

void BM_Agree(benchmark::State& state) {
    for (auto _ : state) {
        // With interleaved repetitions one side may not have run yet.
        if (daoCounts.rows != 0 && rawCounts.rows != 0 && !(daoCounts == rawCounts)) {
            std::fprintf(stderr, "reads differ: %zu/%zu against %zu/%zu\n", daoCounts.rows,
                         daoCounts.filled, rawCounts.rows, rawCounts.filled);
            std::abort();
        }
    }
    state.counters["rows"] = static_cast<double>(daoCounts.rows);
    state.counters["filled"] = static_cast<double>(daoCounts.filled);
}

BENCHMARK(BM_RawLibpq)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dao)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Agree)->Iterations(1);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
