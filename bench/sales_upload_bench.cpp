// The sales upload draining 10 000 pending sales (one item, a cash payment and an NFC-e each)
// through IncluiVenda(10), called until none is left, against the stand-in, beside a floor in
// the same run: the same requests (the same bodies, in the same order) posted with plain
// libcurl on one kept-alive handle, plus the statement texts our data access logged in that run
// replayed through raw libpq. Counters: sales per second, round trips per sale, and statements
// per sale (ours counted by the server, the floor's by its loop). Goal: at most 1.5x the floor.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "plain_curl.hpp"
#include "raw_libpq.hpp"
#include "service/dm_principal.hpp"
#include "service/schema/script_lists.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"
#include "sync/sales/inclui_venda.hpp"

namespace talvery::bench {

namespace {

const int kSales = sized(10'000, 30);
constexpr int kPacote = 10;

bool isStatement(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
    const std::string_view head = t.substr(i, 7);
    std::string lower;
    for (char c : head) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.starts_with("select") || lower.starts_with("update") ||
           lower.starts_with("insert") || lower.starts_with("delete");
}

struct Request {
    std::string path;
    std::string body;
};

struct Sessao {
    Sessao() {
        app::registrarEntidades(persistence::EntityRegistry::global());
        conn = siteDatabase("sales_upload_bench");
        conn.exec(std::string(schema::siteAdditions()));
        const std::string n = std::to_string(kSales);
        conn.exec(
            "insert into empresa (idt) select 1 where not exists (select 1 from empresa);"
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
            " (1, '2026-04-06', '1', '001', 801);"
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
            " (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765)");
        conn.exec(
            "insert into pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv,"
            " integracaoweb, ven_fl_pedido_finalizado, valortotal, hsmov, ven_ts_venda)"
            " select lpad(i::text, 8, '0'), '65', 10, '0', '2026-04-06', '1', '001', 'N', 'S',"
            " 9, '10:00:00', timestamp '2026-04-06 10:00:00' + i * interval '1 second'"
            " from generate_series(1, " + n + ") i");
        conn.exec(
            "insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem)"
            " select i, lpad(i::text, 8, '0'), '00001', 2, 4.5, 9 from generate_series(1, " +
            n + ") i");
        conn.exec(
            "insert into formaspagrecebida (pedido, nomeforma, valor, codpra)"
            " select lpad(i::text, 8, '0'), 'DINHEIRO', 9, '001' from generate_series(1, " +
            n + ") i");
        conn.exec(
            "insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_fl_vintoraweb)"
            " select lpad(i::text, 8, '0'), i, 'A', 'N' from generate_series(1, " + n + ") i");
        for (const char* t : {"pedido", "itemped", "formaspagrecebida", "nfce"}) {
            conn.exec(std::string("vacuum analyze ") + t);
        }
        standin::installCloudRoutines(standin);

        std::string dir = "/tmp/talvery-sales-upload-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        raiz = dir;
        // The error log of a failed sale ends the process: here it aborts, so a broken run is
        // never read as figures.
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz), service::localNow,
                                              service::ProcessEnd([](int) { std::abort(); }));
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params("sales_upload_bench"));
        dmp->isPostgresSql = true;
        auto& c = dmp->JsonConnection1;
        c.Local = standin.baseUrl();
        c.Servidor = standin.baseUrl();
        c.Servico = cloud::TServidor::servicoLocal;
        // What the floor repeats: the requests and statements of one run of ours.
        reabrir();
        drenar(&sql);
        for (const auto& r : standin.received()) {
            if (r.method == "POST") requests.push_back({r.path, r.body});
        }
        if (enviadas() != kSales) std::abort();
    }
    ~Sessao() {
        dmp.reset();
        std::error_code ignorado;
        std::filesystem::remove_all(raiz, ignorado);
    }

    // Every sale and NFC-e pending again and the stand-in's record empty: outside the timing.
    void reabrir() {
        conn.exec("update pedido set integracaoweb = 'N', ven_cd_venda = null");
        conn.exec("update nfce set nfc_fl_vintoraweb = 'N'");
        conn.exec("vacuum analyze pedido");
        conn.exec("vacuum analyze nfce");
        standin.clearReceived();
    }
    // IncluiVenda(10) until no sale is pending; the statements logged go to `capturadas`.
    void drenar(std::vector<std::string>* capturadas) {
        persistence::ScopedLocalContext contexto(dmp->Conect, [&](std::string_view t) {
            if (capturadas && isStatement(t)) capturadas->emplace_back(t);
        });
        const auto passo = sync::IncluiVenda(*dmp);
        while (enviadas() < kSales) passo(kPacote);
    }
    long long enviadas() {
        return conn.exec("select count(*) from pedido where integracaoweb = 'S'").getInt64(0, 0);
    }
    long long committed() {
        // The upload's own connection hands its counts to the server's statistics now, not
        // after its next idle second.
        dmp->Conect.exec("select pg_stat_force_next_flush()");
        conn.exec("select pg_stat_clear_snapshot()");
        return conn
            .exec("select xact_commit from pg_stat_database where datname = current_database()")
            .getInt64(0, 0);
    }

    db::Connection conn;
    standin::CloudStandin standin;
    std::filesystem::path raiz;
    std::unique_ptr<service::Tdmp> dmp;
    std::vector<Request> requests;
    std::vector<std::string> sql;
};

Sessao& sessao() {
    static Sessao s;
    return s;
}

void contadores(benchmark::State& state, double segundos, double idas, double comandos) {
    state.SetIterationTime(segundos);
    state.counters["sales_per_s"] = kSales / segundos;
    state.counters["round_trips_per_sale"] = idas / kSales;
    state.counters["statements_per_sale"] = comandos / kSales;
}

void BM_Piso_CurlELibpq(benchmark::State& state) {
    Sessao& s = sessao();
    PGconn* pg = s.conn.get();
    PlainCurl curl;
    for (auto _ : state) {
        state.PauseTiming();
        s.reabrir();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        for (const Request& r : s.requests) {
            const std::string url = s.standin.baseUrl() + r.path;
            if (!curl.post(url, r.body)) {
                state.SkipWithError("curl failed");
                break;
            }
        }
        for (const std::string& comando : s.sql) {
            PGresult* res = PQexec(pg, comando.c_str());
            check(res, "replay");
            PQclear(res);
        }
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        contadores(state, segundos, static_cast<double>(s.requests.size()),
                   static_cast<double>(s.sql.size()));
    }
}

void BM_IncluiVenda(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        state.PauseTiming();
        s.reabrir();
        const long long antes = s.committed();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        s.drenar(nullptr);
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.PauseTiming();
        const double comandos = static_cast<double>(s.committed() - antes);
        const double idas = static_cast<double>(s.standin.received().size());
        state.ResumeTiming();
        contadores(state, segundos, idas, comandos);
        if (s.enviadas() != kSales) state.SkipWithError("not every sale confirmed");
    }
}

BENCHMARK(BM_Piso_CurlELibpq)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncluiVenda)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
