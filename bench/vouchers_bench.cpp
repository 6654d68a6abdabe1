// The customer vouchers' reconciliation with the cloud's list of unused vouchers
// (ConciliaListaVales: the reply loaded into the voucher dataset, the local snapshot matched in
// hash maps, then the removal pass) over 2 000 and 20 000 cloud and local vouchers, against the
// raw cost of reading both lists in the same run: one libpq select of the local vouchers and a
// parse of the reply text (nlohmann). Two cases: every voucher equal (a plain cycle) and 1 % of
// them changed in the cloud and 1 % gone from it (updates and deletes), each without and with the
// index on creditoscliente.val_cd_vale that the updates and deletes look vouchers up by. On the
// tests' cluster.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "bench_size.hpp"
#include "raw_libpq.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/dm_principal.hpp"
#include "site_database.hpp"
#include "sync/tills/vales_emprestimos.hpp"

namespace talvery::bench {

namespace {

constexpr const char* kBanco = "vouchers_bench";
// One voucher in this many differs in the cloud, and as many others are gone from it.
constexpr int kUmEm = 100;

constexpr std::string_view kCriaIndice =
    "CREATE INDEX IF NOT EXISTS idx_creditoscliente_val_cd_vale ON public.creditoscliente"
    " USING btree (val_cd_vale)";
constexpr std::string_view kApagaIndice = "DROP INDEX IF EXISTS idx_creditoscliente_val_cd_vale";

const std::string kSqlLocais =
    "select val_cd_vale, VALOR, NUMERO_VALE, pedidousado, val_cd_sequencia,"
    " val_cd_unidade_negocio from CREDITOSCLIENTE";

// The cloud's reply for `n` vouchers; with `mudancas`, every kUmEm-th has another value and the
// one after it is missing.
std::string resposta(int n, bool mudancas) {
    std::string out = R"({"RET":0,"OBJ":[)";
    bool primeiro = true;
    for (int i = 1; i <= n; ++i) {
        if (mudancas && i % kUmEm == 1 && i > 1) continue;
        const bool outroValor = mudancas && i % kUmEm == 0;
        if (!primeiro) out += ',';
        primeiro = false;
        out += R"({"val_cd_vale":)" + std::to_string(i) + R"(,"val_vl_vale":)" +
               (outroValor ? "30.25" : "25.5") +
               R"(,"val_fl_tipo":"P","val_cd_unidade_negocio":1,"val_cd_sequencia":)" +
               std::to_string(i) + R"(,"numero":)" + std::to_string(5'000'000'000LL + i) +
               R"(,"val_cd_cliente":44,"cli_ds_cnpj_cpf":"12345678909","cli_ds_fantasia":"Maria"})";
    }
    return out + "]}";
}

struct Sessao {
    Sessao() : conn(siteDatabase(kBanco)) {
        std::string dir = "/tmp/talvery-vouchers-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        raiz = dir;
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz));
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params(kBanco));
        dmp->isPostgresSql = true;
        web = std::make_unique<service::Tdm_web>(&dmp->JsonConnection1,
                                                 [](const std::string&) { std::abort(); });
        bruta = db::Connection(test::PostgresCluster::instance().params(kBanco));
        pg = bruta.get();
    }
    ~Sessao() {
        std::error_code ignorado;
        std::filesystem::remove_all(raiz, ignorado);
    }

    // `n` sent, unused vouchers of unit 1 equal to the cloud's unchanged list, with or without
    // the index on the cloud identifier: outside the timing.
    void semear(int n, bool indice) {
        conn.exec(indice ? std::string(kCriaIndice) : std::string(kApagaIndice));
        conn.exec("truncate creditoscliente");
        conn.exec(
            "insert into creditoscliente (val_cd_vale, numero_vale, valor, val_fl_tipo,"
            " integracaoweb, val_cd_sequencia, val_cd_unidade_negocio, val_cd_cliente, cpf_cnpj,"
            " nome_cliente) select g, 5000000000 + g, 25.5, 'P', 'S', g, 1, 44, '12345678909',"
            " 'Maria' from generate_series(1, " +
            std::to_string(n) + ") g");
        conn.exec("VACUUM ANALYZE creditoscliente");
    }

    db::Connection conn;
    std::filesystem::path raiz;
    std::unique_ptr<service::Tdmp> dmp;
    std::unique_ptr<service::Tdm_web> web;
    db::Connection bruta;  // the reference's own session
    PGconn* pg = nullptr;
};

Sessao& sessao() {
    static Sessao s;
    return s;
}

using Relogio = std::chrono::steady_clock;

void BM_ReadBothListsRaw(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto& s = sessao();
    s.semear(n, state.range(2) != 0);
    const std::string texto = resposta(n, state.range(1) != 0);
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        PGresult* r = PQexec(s.pg, kSqlLocais.c_str());
        check(r, "locais");
        std::size_t linhas = static_cast<std::size_t>(PQntuples(r));
        PQclear(r);
        const auto lista = nlohmann::json::parse(texto);
        linhas += lista["OBJ"].size();
        benchmark::DoNotOptimize(linhas);
        state.SetIterationTime(std::chrono::duration<double>(Relogio::now() - inicio).count());
    }
}

void BM_ConciliaListaVales(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool mudancas = state.range(1) != 0;
    auto& s = sessao();
    const std::string texto = resposta(n, mudancas);
    cloud::TJsonClientDataSet& ds = s.web->jcdsVale;
    for (auto _ : state) {
        s.semear(n, state.range(2) != 0);
        const auto inicio = Relogio::now();
        ds.LoadFromJson(texto, true);
        sync::ConciliaListaVales(*s.dmp, ds);
        state.SetIterationTime(std::chrono::duration<double>(Relogio::now() - inicio).count());
    }
    const auto restantes = s.conn.exec("select count(*) from creditoscliente").getInt64(0, 0);
    if (restantes != (mudancas ? n - (n - 1) / kUmEm : n)) std::abort();
}

// Vouchers, changes in the cloud (0 none, 1 one in a hundred), the index on val_cd_vale (0, 1).
void casos(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{sized(2'000, 200), sized(20'000, 400)}, {0, 1}, {0, 1}})
        ->Iterations(smallRun() ? 1 : 3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ReadBothListsRaw)->Apply(casos);
BENCHMARK(BM_ConciliaListaVales)->Apply(casos);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
