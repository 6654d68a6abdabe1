// The change-detection walk of one table over 10 000 and 100 000 records with 1 000 changed,
// against the tests' PostgreSQL cluster and the cloud stand-in, the download steps doing nothing.
// The compare must be linear: under 12x the time for 10x the records. Reports the peak memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "service/integration/depara.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"

namespace talvery::bench {

namespace {

using service::TwsTalvery::TTabela;

const int kAlterados = sized(1'000, 50);

// The process's peak resident memory in KiB (VmHWM).
long picoMemoriaKiB() {
    std::ifstream in("/proc/self/status");
    std::string linha;
    while (std::getline(in, linha)) {
        if (linha.rfind("VmHWM:", 0) == 0) return std::stol(linha.substr(6));
    }
    return 0;
}

// One site database with `registros` comandas, the last kAlterados with an old digest, and the
// cloud's list of all of them. The comandas are walked without the early stop, so every change
// reaches its (empty) step.
struct Cenario {
    explicit Cenario(int registros) {
        auto& cluster = test::PostgresCluster::instance();
        nome = "bench_md5_" + std::to_string(registros);
        cluster.dropDatabase(nome);
        db::Connection conn = siteDatabase(nome);
        conn.exec("insert into empresa (idt) values (1)");
        // The printed number of a comanda is required; the walk reads only the code and digest.
        conn.exec(
            "insert into comanda (cmd_cd_comanda, cmd_cd_referencia, cmd_ds_md5)"
            " select g, g, case when g > " +
            std::to_string(registros - kAlterados) +
            " then 'antigo' else 'md5-' || g end from generate_series(1, " +
            std::to_string(registros) + ") g");
        std::string dad;
        dad.reserve(static_cast<std::size_t>(registros) * 24);
        for (int i = 1; i <= registros; ++i) {
            if (i > 1) dad += ',';
            dad += "[" + std::to_string(i) + ",\"md5-" + std::to_string(i) + "\"]";
        }
        standin.routine("TALVERY_PDV", "COMANDA_CONSULTAR",
                        standin::Reply::json(R"({"RET":0,"CAM":["CMD_CD_COMANDA","CMD_DS_MD5"],)"
                                             R"("DAD":[)" +
                                             dad + "]}"));
        char dir[] = "/tmp/talvery-md5-bench-XXXXXX";
        raiz = mkdtemp(dir);
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz));
        dmp->Conect = db::Connection(cluster.params(nome));
        dmp->isPostgresSql = true;
        dmp->JsonConnection1.Local = standin.baseUrl();
        dmp->JsonConnection1.Servidor = standin.baseUrl();
        dmp->JsonConnection1.Servico = cloud::TServidor::servicoLocal;
        depara = std::make_unique<service::TwsTalvery::Tdm_depara>(&dmp->JsonConnection1);
        sync::forEachStep(passos, [](std::string_view, auto& entry) {
            entry = [](auto&&...) {
                if constexpr (std::is_same_v<std::remove_reference_t<decltype(entry)>,
                                             sync::DownloadStep>) {
                    return false;
                }
            };
        });
    }
    ~Cenario() {
        depara.reset();
        dmp.reset();
        std::error_code ignorado;
        std::filesystem::remove_all(raiz, ignorado);
        test::PostgresCluster::instance().dropDatabase(nome);
    }

    std::string nome;
    std::filesystem::path raiz;
    standin::CloudStandin standin;
    std::unique_ptr<service::Tdmp> dmp;
    std::unique_ptr<service::TwsTalvery::Tdm_depara> depara;
    sync::Steps passos;
};

// The walk of one comanda table; the dispatched count is checked once per run.
void BM_ComparaMD5(benchmark::State& state) {
    const int registros = static_cast<int>(state.range(0));
    Cenario cenario(registros);
    persistence::ScopedLocalContext contexto(cenario.dmp->Conect, persistence::LogSink{});
    int despachados = 0;
    cenario.passos.consultar_comanda = [&despachados](int, sync::Tmd5) {
        ++despachados;
        return false;
    };
    for (auto _ : state) {
        despachados = 0;
        service::TwsTalvery::BuscaIDT(*cenario.dmp, cenario.passos, "COMANDA_CONSULTAR",
                                      cenario.depara->jcdsComanda, TTabela::CMD, false);
    }
    if (despachados != kAlterados) state.SkipWithError("wrong number of changes dispatched");
    state.counters["registros"] = registros;
    state.counters["alterados"] = despachados;
    state.counters["pico_KiB"] = static_cast<double>(picoMemoriaKiB());
}

BENCHMARK(BM_ComparaMD5)
    ->Arg(sized(10'000, 500))
    ->Arg(sized(100'000, 5'000))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sized(5, 1));

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
