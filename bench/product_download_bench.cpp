// The product download of 2 000 products, each with ten barcodes, three stock balances and five
// effective-rate rows, new (insert) and changed (update, with unsent local sales so that the
// stock corrections run), through the step against the cloud stand-in and the tests' cluster.
// The reference side fetches the same replies with plain libcurl and runs the same statements,
// in the same order, as raw libpq prepared statements, its rows prepared before the clock
// starts (it parses no reply). Each side runs without and with the site schema's indexes of the
// per-product reads. Ours includes its log: statements to a counting sink, packet and reply to the
// hourly file, as the service writes them. The goal is at least 0.7 of the reference rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "cpu_split.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "json/json.hpp"
#include "product_download.hpp"
#include "raw_libpq.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/products/produto_consultar_item.hpp"

namespace talvery::bench {

namespace {

using namespace produto;

const int kProducts = sized(2'000, 20);
// Unsent sale items of each product, at locations 1, 2, 3, 1, 2.
constexpr int kItems = 5;

const char* const kTables[] = {"produtos",       "produto_cbarra", "saldo_estoque",
                               "produto_aliq_efetiva", "pedido", "itemped"};

struct Session {
    Session() : conn(siteDatabase("product_download_bench")) {
        app::registrarEntidades(persistence::EntityRegistry::global());
        conn.exec("insert into empresa (idt) values (1)");
        for (int p = 1; p <= kProducts; ++p) replies.push_back(reply(p));
        standin.routine("PRODUTO", "CONSULTAR_PDV", [this](const standin::ReceivedRequest& req) {
            const json::Value pedido = json::parse(req.body);
            const auto id = pedido.find("pro_cd_produto")->asInt64().value_or(0);
            return standin::Reply::json(replies[static_cast<std::size_t>(id - 1)]);
        });
        standin.route("POST", "access_token",
                      standin::Reply::json(R"({"access_token":"t","expires_in":3600})"));
        // One finalised sale per product, unsent, its five items at locations 1, 2, 3, 1, 2.
        const std::string products = std::to_string(kProducts);
        conn.exec("insert into pedido (codi, ven_fl_pedido_finalizado, ven_ds_modelo)"
                  " select lpad(i::text, 8, '0'), 'S', '65' from generate_series(1, " +
                  products + ") as i");
        conn.exec("insert into itemped (pedido, codpec, quant, vei_cd_estoque)"
                  " select lpad(i::text, 8, '0'), lpad(i::text, 5, '0'), 1, 1 + (k - 1) % 3"
                  " from generate_series(1, " + products + ") as i, generate_series(1, " +
                  std::to_string(kItems) + ") as k");

        char dir[] = "/tmp/talvery-product-bench-XXXXXX";
        raiz = mkdtemp(dir);
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz));
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params("product_download_bench"));
        dmp->isPostgresSql = true;
        auto& c = dmp->JsonConnection1;
        c.Local = standin.baseUrl();
        c.Servidor = standin.baseUrl();
        c.Servico = cloud::TServidor::servicoLocal;
        c.sleeper = [](std::chrono::milliseconds) {};
    }
    ~Session() {
        dmp.reset();
        std::error_code ignorado;
        std::filesystem::remove_all(raiz, ignorado);
    }

    void indexes(bool with) {
        schemaIndexes(conn, kIndexes, with);
        for (const char* table : kTables) conn.exec(std::string("vacuum analyze ") + table);
    }

    void emptyProducts() {
        for (const char* table : kDownloadTables) conn.exec(std::string("delete from ") + table);
    }

    db::Connection conn;
    standin::CloudStandin standin;
    std::vector<std::string> replies;
    std::filesystem::path raiz;
    std::unique_ptr<service::Tdmp> dmp;
    long statements = 0;  // those the data access logged in the last run
};

Session& session() {
    static Session s;
    return s;
}

void finish(benchmark::State& state, double seconds, bool update) {
    checkEndState(session().conn, kProducts, update, kItems);
    state.SetIterationTime(seconds);
    state.counters["products_per_s"] = kProducts / seconds;
    state.counters["us_per_product"] = seconds * 1e6 / kProducts;
}

void runOurs(bool update) {
    auto& s = session();
    const sync::DownloadStep passo = sync::produto_consultar_item(*s.dmp);
    const sync::Tmd5 tipo = update ? sync::Tmd5::_UPDATE : sync::Tmd5::_INSERT;
    for (int p = 1; p <= kProducts; ++p) {
        if (!passo(p, tipo)) {
            std::fprintf(stderr, "product %d not written\n", p);
            std::abort();
        }
    }
}

void BM_Ours(benchmark::State& state) {
    const bool update = state.range(0) == 1;
    auto& s = session();
    s.indexes(state.range(1) == 1);
    persistence::ScopedLocalContext context(s.dmp->Conect,
                                            [&s](std::string_view) { ++s.statements; });
    if (update) {
        s.emptyProducts();
        runOurs(false);
    }
    for (auto _ : state) {
        if (!update) s.emptyProducts();
        s.statements = 0;
        const CpuDoTrecho cpu;
        const double seconds = timed([&] { runOurs(update); });
        cpu.relatar(state);
        finish(state, seconds, update);
        state.counters["logged_statements_per_product"] =
            static_cast<double>(s.statements) / kProducts;
    }
}

void BM_Reference(benchmark::State& state) {
    const bool update = state.range(0) == 1;
    auto& s = session();
    s.indexes(state.range(1) == 1);
    {
        persistence::ScopedLocalContext context(s.dmp->Conect, persistence::LogSink{});
        s.emptyProducts();
        runOurs(false);
    }
    const std::vector<Rows> rows = storedRows(s.conn.get(), kProducts);
    PGconn* pg = s.conn.get();
    prepareReference(pg);
    ProductFetch curl(s.standin.baseUrl());
    for (auto _ : state) {
        if (!update) s.emptyProducts();
        const CpuDoTrecho cpu;
        const double seconds = timed([&] {
            for (int p = 1; p <= kProducts; ++p) {
                reference(pg, curl, rows[static_cast<std::size_t>(p - 1)], p, update);
            }
        });
        cpu.relatar(state);
        finish(state, seconds, update);
    }
    deallocate(pg, kStatements);
}

// Arguments: update (1) or insert (0), then with (1) or without (0) the indexes.
void arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"update", "indexes"});
    for (int update : {0, 1}) {
        for (int indexes : {0, 1}) b->Args({update, indexes});
    }
    b->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Reference)->Apply(arguments);
BENCHMARK(BM_Ours)->Apply(arguments);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
