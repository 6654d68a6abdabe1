// The whole cycle as the running program builds it (app::Aplicacao, every step wired) against the
// tests' cluster and the stand-in: one cycle draining 5 000 pending rows (fuelings, sales with
// their NFC-e) beside plain libcurl posts of the same bodies and raw libpq confirmations; the
// CPU of one idle cycle (the cycle's thread, and the database server's processes) as a share of
// the 30 s period; and the resident size after 5 and after 50 idle cycles.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "cpu_split.hpp"
#include "plain_curl.hpp"
#include "raw_libpq.hpp"
#include "service/arquivo_privado.hpp"
#include "service/connections.hpp"
#include "service/host/servico_thread.hpp"
#include "service/install_settings.hpp"
#include "service/schema/script_lists.hpp"
#include "service/sql_text.hpp"
#include "service/update/self_update.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"
#include "sync/sales/inclui_venda.hpp"

namespace talvery::bench {

namespace {

namespace fs = std::filesystem;

constexpr const char* kBanco = "cycle_bench";
// One cycle sends at most the sales upload's limit per call; the fuelings make up the rest.
const int kVendas = sized(int(sync::kLimiteVendasPorChamada), 20);
const int kAbastecimentos = sized(5'000 - 2 * int(sync::kLimiteVendasPorChamada), 60);
const int kLinhas = kAbastecimentos + 2 * kVendas;  // a sale and its NFC-e are two rows
constexpr double kPeriodoSegundos = 30.0;           // the remote period between two cycles
const int kCiclosSoakCurto = sized(5, 2);
const int kCiclosSoakLongo = sized(50, 4);

const std::set<std::string> kRotasEnvio{"TALVERY_PDV/VENDA_INCLUIR_NOVO",
                                        "TALVERY_PDV/INCLUIR_NFCE",
                                        "TALVERY_PDV/INCLUIR_ABASTECIMENTO_PENDENTE"};

struct Pedido {
    std::string path;
    std::string body;
};

void gravar(const fs::path& arquivo, const std::string& texto) {
    fs::create_directories(arquivo.parent_path());
    std::ofstream(arquivo, std::ios::binary) << texto;
}

long residenteKiB() {
    std::ifstream status("/proc/self/status");
    std::string chave;
    long valor = 0;
    while (status >> chave) {
        if (chave == "VmRSS:") {
            status >> valor;
            return valor;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

struct Sessao {
    Sessao() {
        app::registrarEntidades(persistence::EntityRegistry::global());
        auto& cluster = test::PostgresCluster::instance();
        conn = siteDatabase(kBanco);
        conn.exec(std::string(schema::siteAdditions()));
        semear();
        standin::installCloudRoutines(standin);
        // What the defaults leave out answers an empty list: the walk finds nothing new and
        // every bootstrap an empty table in the cloud.
        const auto vazia = standin::Reply::json(R"({"RET":0,"OBJ":[]})");
        for (const char* metodo : {"GET", "POST"}) {
            for (const char* caminho : {"{a}", "{a}/{b}", "{a}/{b}/{c}", "{a}/{b}/{c}/{d}"}) {
                standin.route(metodo, caminho, vazia);
            }
        }
        const auto aceito = standin::Reply::json(R"({"RET":0})");
        standin.routine("TALVERY_PDV", "INCLUIR_ABASTECIMENTO_PENDENTE", aceito);
        standin.routine("TALVERY_PDV", "INCLUIR_NFCE", aceito);

        std::string dir = "/tmp/talvery-cycle-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        raiz = dir;
        const service::Paths paths(raiz);
        const auto params = cluster.params(kBanco);
        // The service reads only a connection list its owner alone may read.
        fs::create_directories(paths.conf());
        service::gravarArquivoPrivado(
            paths.conf() / service::kConnectionListFileName,
            "POSTGRES:" + params.host + ":" + params.port + ":" + kBanco + "\n");
        gravar(paths.conf() / "IP.INI",
               "[SERVIDOR]\nURL=" + standin.baseUrl() + "\nSERVICO=LOCAL\n");
        service::InstallSettings instalacao;
        instalacao.set("db_password_seed", "Ab3dE5gH7jK9mN1pQ3sT5vW7yZ9bC1");
        instalacao.set("db_password_key", "chave-do-banco-de-medida");
        instalacao.set("db_fallback_password", cluster.superuserPassword());
        instalacao.set(std::string(app::kChaveEnderecoEcoIp),
                       standin.baseUrl() + std::string(standin::kRecursoEcoIp));
        fs::create_directories(paths.conf());
        instalacao.save(service::InstallSettings::defaultFile(paths));
        fs::create_directories(paths.tmp());
        fs::create_directories(paths.web());
        gravar(service::executavelInstalado(paths), "the installed build");

        // An error that reaches the error log ends the process: here it aborts, so a broken
        // run is never read as figures.
        aplicacao.emplace(raiz, service::ProcessEnd([](int) { std::abort(); }));
        aplicacao->dmp().TerminarOutros = [](std::string_view) {};
        aplicacao->atualizador().caminhoEmExecucao = [paths] {
            return service::executavelInstalado(paths);
        };
        aplicacao->lerConfiguracaoServico();

        // The first cycle brings the schema up to date and drains the rows; what it posted to
        // the upload routes is what the reference posts.
        ciclo();
        for (const auto& r : standin.received()) {
            if (r.method == "POST" && kRotasEnvio.contains(r.path)) {
                pedidos.push_back({r.path, r.body});
            }
        }
        if (pendentes() != 0) std::abort();
        ciclo();
    }
    ~Sessao() {
        aplicacao.reset();
        // The cycle gave the role postgres the derived password: give back the cluster's.
        auto& cluster = test::PostgresCluster::instance();
        conn.exec("ALTER ROLE postgres PASSWORD " + service::literalSql(conn.encryptPassword(
                                                        cluster.superuserPassword(), "postgres")));
        std::error_code ignorado;
        fs::remove_all(raiz, ignorado);
    }

    void semear() {
        const std::string v = std::to_string(kVendas);
        conn.exec(
            "insert into empresa (idt, cnpj) select 1, '12.345.678/0001-95'"
            " where not exists (select 1 from empresa);"
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
            " (1, '2026-04-06', '1', '001', 801);"
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
            " (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765)");
        conn.exec(
            "insert into pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv,"
            " integracaoweb, ven_fl_pedido_finalizado, valortotal, hsmov, ven_ts_venda)"
            " select lpad(i::text, 8, '0'), '65', 10, '0', '2026-04-06', '1', '001', 'N', 'S',"
            " 9, '10:00:00', timestamp '2026-04-06 10:00:00' + i * interval '1 second'"
            " from generate_series(1, " +
            v + ") i");
        conn.exec(
            "insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem)"
            " select i, lpad(i::text, 8, '0'), '00001', 2, 4.5, 9 from generate_series(1, " +
            v + ") i");
        conn.exec(
            "insert into formaspagrecebida (pedido, nomeforma, valor, codpra)"
            " select lpad(i::text, 8, '0'), 'DINHEIRO', 9, '001' from generate_series(1, " +
            v + ") i");
        conn.exec(
            "insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_fl_vintoraweb)"
            " select lpad(i::text, 8, '0'), i, 'A', 'N' from generate_series(1, " +
            v + ") i");
        seedPendingFuelings(conn, kAbastecimentos);
        analisar();
    }
    void analisar() {
        for (const char* t : {"pedido", "itemped", "formaspagrecebida", "nfce", "abastecimentos"}) {
            conn.exec(std::string("vacuum analyze ") + t);
        }
    }

    // Every row pending again and the stand-in's record empty: outside the timing.
    void reabrir() {
        conn.exec("update pedido set integracaoweb = 'N', ven_cd_venda = null");
        conn.exec("update nfce set nfc_fl_vintoraweb = 'N'");
        conn.exec("update abastecimentos set vintoraweb = 'N'");
        analisar();
        standin.clearReceived();
    }
    long long pendentes() {
        return conn
            .exec(
                "select (select count(*) from pedido where integracaoweb <> 'S')"
                " + (select count(*) from nfce where nfc_fl_vintoraweb <> 'S')"
                " + (select count(*) from abastecimentos where vintoraweb <> 'S')")
            .getInt64(0, 0);
    }

    // The cycle body on this thread, as the scheduler has the main thread run it.
    void ciclo() {
        service::host::TServicoThread agendador(aplicacao->colaboradores(), aplicacao->fimCiclo(),
                                                [](const std::function<void()>& t) { t(); });
        agendador.Executa();
    }

    db::Connection conn;
    standin::CloudStandin standin;
    fs::path raiz;
    std::optional<app::Aplicacao> aplicacao;
    std::vector<Pedido> pedidos;
};

Sessao& sessao() {
    static Sessao s;
    return s;
}

double desde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

void BM_Referencia_CurlELibpq(benchmark::State& state) {
    Sessao& s = sessao();
    PGconn* pg = s.conn.get();
    prepare(pg, "abastecimento", "update abastecimentos set vintoraweb = 'S' where controle = $1");
    prepare(pg, "venda",
            "update pedido set integracaoweb = 'S', ven_cd_venda = $1::int where codi = $2");
    prepare(pg, "nfce", "update nfce set nfc_fl_vintoraweb = 'S' where nfc_cd_pedido = $1");
    PlainCurl curl;
    for (auto _ : state) {
        state.PauseTiming();
        s.reabrir();
        state.ResumeTiming();
        const CpuDoTrecho cpu;
        const auto inicio = std::chrono::steady_clock::now();
        // Each row confirmed once the request that carried it came back, as the steps do: a
        // fueling by the controle its packet starts with, a sale with its NFC-e.
        int venda = 0;
        for (const Pedido& p : s.pedidos) {
            const std::string url = s.standin.baseUrl() + p.path;
            if (!curl.post(url, p.body)) {
                state.SkipWithError("curl failed");
                break;
            }
            if (p.path.ends_with("INCLUIR_ABASTECIMENTO_PENDENTE")) {
                const std::string controle =
                    p.body.substr(p.body.find(':') + 1, p.body.find(',') - p.body.find(':') - 1);
                const char* valores[] = {controle.c_str()};
                PGresult* r = PQexecPrepared(pg, "abastecimento", 1, valores, nullptr, nullptr, 0);
                check(r, "abastecimento");
                PQclear(r);
            } else if (p.path.ends_with("INCLUIR_NFCE")) {
                char codigo[16];
                std::snprintf(codigo, sizeof codigo, "%08d", ++venda);
                const std::string id = std::to_string(venda);
                const char* valores[] = {id.c_str(), codigo};
                PGresult* r = PQexecPrepared(pg, "venda", 2, valores, nullptr, nullptr, 0);
                check(r, "venda");
                PQclear(r);
                const char* nota[] = {codigo};
                r = PQexecPrepared(pg, "nfce", 1, nota, nullptr, nullptr, 0);
                check(r, "nfce");
                PQclear(r);
            }
        }
        const double segundos = desde(inicio);
        cpu.relatar(state);
        state.SetIterationTime(segundos);
        state.counters["rows_per_s"] = kLinhas / segundos;
        state.counters["requests"] = double(s.pedidos.size());
        if (s.pendentes() != 0) state.SkipWithError("not every row confirmed");
    }
    deallocate(pg, {"abastecimento", "venda", "nfce"});
}

void BM_CicloDrenaPendentes(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        state.PauseTiming();
        s.reabrir();
        state.ResumeTiming();
        const CpuDoTrecho cpu;
        const auto inicio = std::chrono::steady_clock::now();
        s.ciclo();
        const double segundos = desde(inicio);
        cpu.relatar(state);
        state.SetIterationTime(segundos);
        state.counters["rows_per_s"] = kLinhas / segundos;
        state.counters["requests"] = double(s.standin.received().size());
        if (s.pendentes() != 0) state.SkipWithError("not every row confirmed");
    }
}

// Nothing pending, the walk converged: the CPU of the cycle's own thread (the stand-in's server
// threads live in this process too and are left out) and of the database server's processes.
void BM_CicloOcioso(benchmark::State& state) {
    Sessao& s = sessao();
    if (s.pendentes() != 0) state.SkipWithError("rows pending before the idle cycle");
    for (auto _ : state) {
        state.PauseTiming();
        s.standin.clearReceived();
        state.ResumeTiming();
        const double cpu = cpuDaThread();
        const double servidor = cpuDoServidor();
        const auto inicio = std::chrono::steady_clock::now();
        s.ciclo();
        const double segundos = desde(inicio);
        const double cpuCiclo = cpuDaThread() - cpu;
        const double cpuServidor = cpuDoServidor() - servidor;
        state.SetIterationTime(segundos);
        state.counters["service_cpu_ms"] = cpuCiclo * 1e3;
        state.counters["service_cpu_share_pct"] = 100 * cpuCiclo / kPeriodoSegundos;
        state.counters["db_cpu_ms"] = cpuServidor * 1e3;
        state.counters["db_cpu_share_pct"] = 100 * cpuServidor / kPeriodoSegundos;
        state.counters["requests"] = double(s.standin.received().size());
    }
}

// The resident size after 5 and after 50 idle cycles of the whole program; the stand-in's record
// is emptied after each so that only the service's growth shows.
void BM_ResidenteAposCiclos(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        long curto = 0;
        for (int i = 1; i <= kCiclosSoakLongo; ++i) {
            s.ciclo();
            s.standin.clearReceived();
            if (i == kCiclosSoakCurto) curto = residenteKiB();
        }
        const long longo = residenteKiB();
        state.counters["rss_after_5_kib"] = double(curto);
        state.counters["rss_after_50_kib"] = double(longo);
        state.counters["rss_ratio"] = curto > 0 ? double(longo) / double(curto) : 0;
    }
}

BENCHMARK(BM_Referencia_CurlELibpq)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CicloDrenaPendentes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CicloOcioso)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResidenteAposCiclos)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
