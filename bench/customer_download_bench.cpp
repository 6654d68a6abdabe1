// The customer download, cliente_consultar_item, of 1 000 new customers, each with five vehicles,
// five drivers, three term links and two agreed products, from the cloud stand-in into a site
// holding 20 000 other customers and 5 000 products; against plain libcurl posts of the same
// requests with a hand-written reading of the replies and raw libpq doing the same writes, with
// the lookups a straightforward download makes (the code width read for each customer), in one
// transaction per customer, in the same run, on the tests' throw-away cluster.
// Each side runs without and with the site schema's indexes on CLIENTES.IDT, CLIENTES.CLI_COD_A
// and PRODUTOS.CODPRO and those of the children read and deleted by the customer's code. Goal: at
// least 0.7 of the reference rate.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "customer_download.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "plain_curl.hpp"
#include "raw_libpq.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/dm_principal.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/customers/cliente_consultar_item.hpp"
#include "sync/customers/define_tamanho_campo_cliente.hpp"

namespace talvery::bench {

namespace {

using namespace cliente;

const int kClientes = sized(1'000, 20);
const int kOutrosClientes = sized(20'000, 200);
const int kProdutos = sized(5'000, 100);
constexpr const char* kBanco = "customer_download_bench";

struct Sessao {
    Sessao() {
        app::registrarEntidades(persistence::EntityRegistry::global());
        // The rows the site owns, which every download leaves alone, as the service knows them.
        app::registrarRegrasDoSite();
        conn = siteDatabase(kBanco);
        conn.exec("insert into empresa (idt) values (1)");
        // The points column as the corrected schema declares it, with two decimals.
        conn.exec("alter table clientes alter column pontuacao_acumulada type numeric(18,2)");
        conn.exec(
            "insert into clientes (idt, cli_cod_a, cli_nome_a) select g, lpad(g::text, 6, "
            "'0'), 'Outro ' || g from generate_series(1, " +
            std::to_string(kOutrosClientes) + ") g");
        conn.exec(
            "insert into produtos (idt, codpro, nompro) select g, lpad(g::text, 5, '0'), "
            "'Produto ' || g from generate_series(1, " +
            std::to_string(kProdutos) + ") g");
        for (int id = kPrimeiroId; id < kPrimeiroId + kClientes; ++id) {
            respostas.push_back(resposta(id, kProdutos));
        }
        standin.route("POST", kRota, [this](const standin::ReceivedRequest& req) {
            const int id = Json::parse(req.body).at("CLI_CD_CLIENTE").get<int>();
            return standin::Reply::json(respostas.at(static_cast<std::size_t>(id - kPrimeiroId)));
        });

        std::string dir = "/tmp/talvery-customer-download-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        raiz = dir;
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz));
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params(kBanco));
        dmp->isPostgresSql = true;
        auto& c = dmp->JsonConnection1;
        c.Local = standin.baseUrl();
        c.Servidor = standin.baseUrl();
        c.Servico = cloud::TServidor::servicoLocal;
        c.Token.unidade_negocio = 1;
        web = std::make_unique<service::Tdm_web>(
            &dmp->JsonConnection1, [this](const std::string& t) { dmp->logErroRetorno(t); });
    }
    ~Sessao() {
        std::error_code ignorado;
        std::filesystem::remove_all(raiz, ignorado);
    }

    // The downloaded customers and their children gone, the indexes as asked: outside timing.
    void preparar(bool comIndices) {
        esvaziar(conn, false);
        schemaIndexes(conn, {"idx_clientes_idt", "idx_clientes_cli_cod_a", "idx_produtos_codpro"},
                      comIndices);
        schemaIndexes(conn, kIndicesDosFilhos, comIndices);
        conn.exec("vacuum analyze clientes");
        conn.exec("vacuum analyze produtos");
    }
    db::Connection conn;
    standin::CloudStandin standin;
    std::vector<std::string> respostas;
    std::filesystem::path raiz;
    std::unique_ptr<service::Tdmp> dmp;
    std::unique_ptr<service::Tdm_web> web;
};

Sessao& sessao() {
    static Sessao s;
    return s;
}

void BM_Referencia_CurlELibpq(benchmark::State& state) {
    Sessao& s = sessao();
    PGconn* pg = s.conn.get();
    prepararReferencia(pg);
    PlainCurl curl;
    const std::string url = s.standin.baseUrl() + kRota;
    for (auto _ : state) {
        state.PauseTiming();
        s.preparar(state.range(0) != 0);
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        for (int id = kPrimeiroId; id < kPrimeiroId + kClientes; ++id) {
            const std::string pedido = "{\"CLI_CD_CLIENTE\":" + std::to_string(id) + "}";
            if (!curl.post(url, pedido)) {
                state.SkipWithError("curl failed");
                break;
            }
            gravarReferencia(pg, curl.reply());
        }
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.SetIterationTime(segundos);
        state.counters["clientes_por_s"] = kClientes / segundos;
        if (!completo(s.conn, kClientes)) state.SkipWithError("not every customer stored");
    }
    desalocarReferencia(pg);
}

void BM_ClienteConsultarItem(benchmark::State& state) {
    Sessao& s = sessao();
    const sync::DownloadStep passo = sync::cliente_consultar_item(*s.dmp, *s.web);
    const sync::Step largura = sync::DefineTamanhoCampoCliente(*s.dmp);
    for (auto _ : state) {
        state.PauseTiming();
        s.preparar(state.range(0) != 0);
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        {
            // The data access logs every statement to the hourly log, as in the service.
            persistence::ScopedLocalContext contexto(
                s.dmp->Conect, [&s](std::string_view t) { s.dmp->logRetorno(t); });
            // As a cycle starts on the database: its customer-code width read once.
            sync::EsqueceTamanhoCampoCliente();
            largura();
            for (int id = kPrimeiroId; id < kPrimeiroId + kClientes; ++id) {
                if (!passo(id, sync::Tmd5::_INSERT)) {
                    state.SkipWithError("a customer was not written");
                    break;
                }
            }
        }
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.SetIterationTime(segundos);
        state.counters["clientes_por_s"] = kClientes / segundos;
        if (!completo(s.conn, kClientes)) state.SkipWithError("not every customer stored");
    }
}

BENCHMARK(BM_Referencia_CurlELibpq)
    ->ArgName("indices")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClienteConsultarItem)
    ->ArgName("indices")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
