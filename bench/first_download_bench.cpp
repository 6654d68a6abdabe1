// A new site's first product download and first customer download, of 2 000, 8 000 and 20 000
// records, through the steps against the stand-in and the tests' cluster, each beside its
// reference (bench/product_download.hpp, bench/customer_download.hpp) run on the same database.
// Cold: a database fresh from the service's schema, never analysed, as a new site's is; warm:
// the same tables once they held that download and were analysed, the rows then deleted. Every
// run starts on a database copied from a template of its kind, with autovacuum off on its tables
// so that no analyse comes round during a run. The customers run without (0) and with (1) the
// schema's indexes of the children read and deleted by customer. Goals: at least 0.7 of the
// reference rate at every size, and the cost of a record at 20 000 within 1.3 times the cost at
// 2 000, cold and warm.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "cpu_split.hpp"
#include "customer_download.hpp"
#include "download_step.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "json/json.hpp"
#include "plain_curl.hpp"
#include "product_download.hpp"
#include "raw_libpq.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/dm_principal.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/customers/cliente_consultar_item.hpp"
#include "sync/customers/define_tamanho_campo_cliente.hpp"
#include "sync/products/produto_consultar_item.hpp"

namespace talvery::bench {

namespace {

const std::array<int, 3> kSizes = {sized(2'000, 10), sized(8'000, 20), sized(20'000, 50)};
// The products a new site holds when its customers come down: their agreed products name them.
const int kSiteProducts = sized(5'000, 100);
const int kRepetitions = smallRun() ? 1 : 3;

constexpr const char* kSiteTemplate = "first_download_site";
constexpr const char* kDatabase = "first_download_bench";

// What a run's arguments name.
enum class Download { products, customers };
struct Run {
    int records;
    bool cold;
    bool indexes;
};

Run runOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), state.range(1) == 1, state.range(2) == 1};
}

std::string warmTemplate(Download d, int records) {
    return std::string(d == Download::products ? "first_download_products_"
                                               : "first_download_customers_") +
           std::to_string(records);
}

// No analyse on the database's tables until the run asks for one.
void withoutAutovacuum(db::Connection& conn) {
    conn.exec(
        "do $$ declare t regclass; begin"
        " for t in select c.oid from pg_class c join pg_namespace n on n.oid = c.relnamespace"
        " where n.nspname = 'public' and c.relkind = 'r' loop"
        " execute format('alter table %s set (autovacuum_enabled = false)', t);"
        " end loop; end $$");
}

test::PostgresCluster& cluster() { return test::PostgresCluster::instance(); }

struct Session {
    Session() {
        app::registrarEntidades(persistence::EntityRegistry::global());
        // The rows the site owns, which every download leaves alone, as the service knows them.
        app::registrarRegrasDoSite();
        const int most = kSizes.back();
        for (int p = 1; p <= most; ++p) productReplies.push_back(produto::reply(p));
        for (int c = 0; c < most; ++c) {
            customerReplies.push_back(cliente::resposta(cliente::kPrimeiroId + c, kSiteProducts));
        }
        standin.routine("PRODUTO", "CONSULTAR_PDV", [this](const standin::ReceivedRequest& req) {
            const json::Value pedido = json::parse(req.body);
            const auto id = pedido.find("pro_cd_produto")->asInt64().value_or(0);
            return standin::Reply::json(productReplies.at(static_cast<std::size_t>(id - 1)));
        });
        standin.route("POST", cliente::kRota, [this](const standin::ReceivedRequest& req) {
            const int id = cliente::Json::parse(req.body).at("CLI_CD_CLIENTE").get<int>();
            return standin::Reply::json(
                customerReplies.at(static_cast<std::size_t>(id - cliente::kPrimeiroId)));
        });
        standin.route("POST", "access_token",
                      standin::Reply::json(R"({"access_token":"t","expires_in":3600})"));

        // Connected to each run's database as the run opens it.
        modulo = std::make_unique<ModuloDeDados>("postgres", standin.baseUrl());
        dmp = modulo->dmp.get();
        dmp->JsonConnection1.Token.unidade_negocio = 1;
        dmp->JsonConnection1.sleeper = [](std::chrono::milliseconds) {};
        web = std::make_unique<service::Tdm_web>(
            &dmp->JsonConnection1, [this](const std::string& t) { dmp->logErroRetorno(t); });

        cluster().ensureTemplate(kSiteTemplate, [](db::Connection& conn) {
            buildSiteSchema(conn);
            conn.exec("insert into empresa (idt) values (1)");
            // The points column as the corrected schema declares it, with two decimals.
            conn.exec("alter table clientes alter column pontuacao_acumulada type numeric(18,2)");
            withoutAutovacuum(conn);
        });
    }
    ~Session() {
        web.reset();
        modulo.reset();
        conn.close();
        cluster().dropDatabase(kDatabase);
        for (const auto& [run, name] : warmTemplates) cluster().dropDatabase(name);
    }

    // The run's database, copied from `from`, the service's session and ours connected to it.
    db::Connection& open(const std::string& from, Download d) {
        dmp->Conect.close();
        conn.close();
        cluster().dropDatabase(kDatabase);
        conn = db::Connection(cluster().createDatabase(kDatabase, from));
        conn.exec("set client_min_messages = warning");
        if (d == Download::customers && from == kSiteTemplate) {
            conn.exec(
                "insert into produtos (idt, codpro, nompro) select g, lpad(g::text, 5, '0'), "
                "'Produto ' || g from generate_series(1, " +
                std::to_string(kSiteProducts) + ") g");
        }
        dmp->Conect = db::Connection(cluster().params(kDatabase));
        return conn;
    }

    // The template of a warm run of `records`, made on first use: the download's tables held
    // that download and were analysed, and its rows are gone (deleted, so that the statistics
    // stay).
    const std::string& warm(Download d, int records) {
        const auto [at, made] = warmTemplates.try_emplace({d, records}, warmTemplate(d, records));
        if (!made) return at->second;
        open(kSiteTemplate, d);
        if (d == Download::products) {
            fillProducts(records);
            if (records > static_cast<int>(productRows.size())) {
                productRows = produto::storedRows(conn.get(), records);
            }
        } else {
            schemaIndexes(conn, cliente::kIndicesDosFilhos, true);
            fillCustomers(records);
        }
        conn.exec("vacuum analyze");
        if (d == Download::products) {
            for (const char* table : produto::kDownloadTables) {
                conn.exec(std::string("delete from ") + table);
            }
        } else {
            cliente::esvaziar(conn, true);
        }
        saveAs(at->second);
        return at->second;
    }

    // The rows of products 1 to `records` as ours stores them.
    const std::vector<produto::Rows>& rowsOf(int records) {
        if (static_cast<int>(productRows.size()) < records) warm(Download::products, records);
        return productRows;
    }

    void saveAs(const std::string& name) {
        dmp->Conect.close();
        conn.close();
        cluster().dropDatabase(name);
        db::Connection admin(cluster().params());
        admin.exec("alter database " + std::string(kDatabase) + " rename to " + name);
    }

    // Products 1 to `records` as ours stores them, the tables analysed each time they doubled:
    // the set-up's own fill, never timed.
    void fillProducts(int records) {
        persistence::ScopedLocalContext context(dmp->Conect, persistence::LogSink{});
        const sync::DownloadStep passo = sync::produto_consultar_item(*dmp);
        for (int p = 1; p <= records; ++p) {
            if (!passo(p, sync::Tmd5::_INSERT)) std::abort();
            if ((p & (p - 1)) == 0) conn.exec("analyze");
        }
    }

    // Customers by the reference: the set-up's own fill, never timed.
    void fillCustomers(int records) {
        PGconn* pg = conn.get();
        cliente::prepararReferencia(pg);
        PlainCurl curl;
        const std::string url = standin.baseUrl() + cliente::kRota;
        for (int id = cliente::kPrimeiroId; id < cliente::kPrimeiroId + records; ++id) {
            if (!curl.post(url, "{\"CLI_CD_CLIENTE\":" + std::to_string(id) + "}")) std::abort();
            cliente::gravarReferencia(pg, curl.reply());
        }
        cliente::desalocarReferencia(pg);
        if (!cliente::completo(conn, records)) std::abort();
    }

    db::Connection conn;  // the reference's session, and the checks'
    standin::CloudStandin standin;
    std::vector<std::string> productReplies;
    std::vector<std::string> customerReplies;
    std::vector<produto::Rows> productRows;  // as ours stores them, for the reference to write
    std::map<std::pair<Download, int>, std::string> warmTemplates;
    std::unique_ptr<ModuloDeDados> modulo;
    service::Tdmp* dmp = nullptr;
    std::unique_ptr<service::Tdm_web> web;
    long statements = 0;  // those the data access logged in the last run
};

Session& session() {
    static Session s;
    return s;
}

// The run's database: new, or warm from the download's template; without the customer indexes
// when the run asks so.
db::Connection& prepareRun(Download d, const Run& run) {
    auto& s = session();
    const std::string from = run.cold ? std::string(kSiteTemplate) : s.warm(d, run.records);
    db::Connection& conn = s.open(from, d);
    if (d == Download::customers) schemaIndexes(conn, cliente::kIndicesDosFilhos, run.indexes);
    return conn;
}

void report(benchmark::State& state, int records, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["records_per_s"] = records / seconds;
    state.counters["us_per_record"] = seconds * 1e6 / records;
}

void BM_ProductDownload(benchmark::State& state) {
    const Run run = runOf(state);
    auto& s = session();
    for (auto _ : state) {
        state.PauseTiming();
        prepareRun(Download::products, run);
        state.ResumeTiming();
        // Statements to a counting sink, packet and reply to the hourly file.
        persistence::ScopedLocalContext context(s.dmp->Conect,
                                                [&s](std::string_view) { ++s.statements; });
        const sync::DownloadStep passo = sync::produto_consultar_item(*s.dmp);
        s.statements = 0;
        const CpuDoTrecho cpu;
        const double seconds = timed([&] {
            for (int p = 1; p <= run.records; ++p) {
                if (!passo(p, sync::Tmd5::_INSERT)) {
                    std::fprintf(stderr, "product %d not written\n", p);
                    std::abort();
                }
            }
        });
        cpu.relatar(state);
        produto::checkEndState(s.conn, run.records, false, 0);
        report(state, run.records, seconds);
        state.counters["logged_statements_per_record"] =
            static_cast<double>(s.statements) / run.records;
    }
}

void BM_ProductReference(benchmark::State& state) {
    const Run run = runOf(state);
    auto& s = session();
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<produto::Rows>& rows = s.rowsOf(run.records);
        PGconn* pg = prepareRun(Download::products, run).get();
        produto::prepareReference(pg);
        produto::ProductFetch curl(s.standin.baseUrl());
        state.ResumeTiming();
        const CpuDoTrecho cpu;
        const double seconds = timed([&] {
            for (int p = 1; p <= run.records; ++p) {
                produto::reference(pg, curl, rows[static_cast<std::size_t>(p - 1)], p, false);
            }
        });
        cpu.relatar(state);
        produto::checkEndState(s.conn, run.records, false, 0);
        report(state, run.records, seconds);
    }
}

void BM_CustomerDownload(benchmark::State& state) {
    const Run run = runOf(state);
    auto& s = session();
    for (auto _ : state) {
        state.PauseTiming();
        prepareRun(Download::customers, run);
        const sync::DownloadStep passo = sync::cliente_consultar_item(*s.dmp, *s.web);
        const sync::Step largura = sync::DefineTamanhoCampoCliente(*s.dmp);
        state.ResumeTiming();
        const CpuDoTrecho cpu;
        const double seconds = timed([&] {
            // The data access logs every statement to the hourly log, as in the service.
            persistence::ScopedLocalContext contexto(
                s.dmp->Conect, [&s](std::string_view t) { s.dmp->logRetorno(t); });
            // As a cycle starts on the database: its customer-code width read once.
            sync::EsqueceTamanhoCampoCliente();
            largura();
            for (int id = cliente::kPrimeiroId; id < cliente::kPrimeiroId + run.records; ++id) {
                if (!passo(id, sync::Tmd5::_INSERT)) {
                    std::fprintf(stderr, "customer %d not written\n", id);
                    std::abort();
                }
            }
        });
        cpu.relatar(state);
        if (!cliente::completo(s.conn, run.records))
            state.SkipWithError("not every customer stored");
        report(state, run.records, seconds);
    }
}

void BM_CustomerReference(benchmark::State& state) {
    const Run run = runOf(state);
    auto& s = session();
    for (auto _ : state) {
        state.PauseTiming();
        PGconn* pg = prepareRun(Download::customers, run).get();
        cliente::prepararReferencia(pg);
        PlainCurl curl;
        const std::string url = s.standin.baseUrl() + cliente::kRota;
        state.ResumeTiming();
        const CpuDoTrecho cpu;
        const double seconds = timed([&] {
            for (int id = cliente::kPrimeiroId; id < cliente::kPrimeiroId + run.records; ++id) {
                if (!curl.post(url, "{\"CLI_CD_CLIENTE\":" + std::to_string(id) + "}")) {
                    std::fprintf(stderr, "curl failed for customer %d\n", id);
                    std::abort();
                }
                cliente::gravarReferencia(pg, curl.reply());
            }
        });
        cpu.relatar(state);
        if (!cliente::completo(s.conn, run.records))
            state.SkipWithError("not every customer stored");
        report(state, run.records, seconds);
    }
}

// Arguments: records, cold (1) or warm (0), and without (0) or with (1) the customer indexes.
void arguments(benchmark::internal::Benchmark* b, bool customers) {
    b->ArgNames({"records", "cold", "indexes"});
    for (int records : kSizes) {
        for (int cold : {1, 0}) {
            if (customers) b->Args({records, cold, 0});
            b->Args({records, cold, 1});
        }
    }
    b->Iterations(1)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void productArguments(benchmark::internal::Benchmark* b) { arguments(b, false); }
void customerArguments(benchmark::internal::Benchmark* b) { arguments(b, true); }

BENCHMARK(BM_ProductReference)->Apply(productArguments);
BENCHMARK(BM_ProductDownload)->Apply(productArguments);
BENCHMARK(BM_CustomerReference)->Apply(customerArguments);
BENCHMARK(BM_CustomerDownload)->Apply(customerArguments);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
