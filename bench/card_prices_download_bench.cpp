// The card-price download, AtualizaCartoesPreco, replacing a 20 000-row cartao_preco from the
// cloud stand-in (request, reply read, product and term codes found, delete and insert in one
// transaction, history purge, every statement and the reply logged), against one DELETE and one
// COPY of the same resolved rows by raw libpq in one transaction, in the same run, on the tests'
// throw-away cluster. Also counts the bytes one call adds to the hourly log.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "raw_libpq.hpp"
#include "service/dm_principal.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/prices/atualiza_cartoes_preco.hpp"

namespace talvery::bench {

namespace {

constexpr int kCartoes = 20'000;
constexpr int kProdutos = 200;
constexpr int kPrazos = 20;
constexpr const char* kBanco = "card_prices_download_bench";
constexpr const char* kColunas =
    "crp_ds_produto_referencia, crp_vl_preco, crp_ds_cartao, crp_fl_tipo_preco, "
    "crp_fl_tipo_transacao, crp_ds_prazo_referencia, cpp_fl_bc_preco_venda";

using Json = nlohmann::json;

const char* tipoPreco(int i) { return i % 3 == 0 ? "V" : (i % 3 == 1 ? "P" : "R"); }
double valor(int i) { return 5.125 + i % 17; }

// The cloud's list: card i for product i % 200 + 1 and term i % 20 + 1.
std::string lista() {
    Json obj = Json::array();
    for (int i = 0; i < kCartoes; ++i) {
        obj.push_back({{"crp_cd_produto", i % kProdutos + 1},
                       {"cpp_cd_prazo", i % kPrazos + 1},
                       {"crp_ds_cartao", "6037" + padded(i, 12)},
                       {"crp_vl_preco", valor(i)},
                       {"crp_fl_tipo_preco", tipoPreco(i)},
                       {"crp_fl_tipo_transacao", i % 2 ? "C" : ""},
                       {"cpp_fl_bc_preco_venda", "P"}});
    }
    return Json{{"RET", 0}, {"OBJ", obj}}.dump();
}

// The same rows, codes resolved, as COPY text lines.
std::string linhasCopy() {
    std::string out;
    for (int i = 0; i < kCartoes; ++i) {
        out += padded(i % kProdutos + 1, 5) + '\t' + std::to_string(valor(i)) + '\t' + "6037" +
               padded(i, 12) + '\t' + tipoPreco(i) + '\t' + (i % 2 ? "C" : "T") + '\t' +
               padded(i % kPrazos + 1, 3) + "\tP\n";
    }
    return out;
}

std::uintmax_t bytesDeLog(const std::filesystem::path& raiz) {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(raiz, ec)) {
        if (e.is_regular_file(ec) && e.path().extension() == ".txt") total += e.file_size(ec);
    }
    return total;
}

struct Sessao {
    Sessao() {
        app::registrarEntidades(persistence::EntityRegistry::global());
        conn = siteDatabase(kBanco);
        conn.exec("insert into empresa (idt) values (1)");
        conn.exec("insert into produtos (idt, codpro) select g, lpad(g::text, 5, '0') from "
                  "generate_series(1, " + std::to_string(kProdutos) + ") g");
        conn.exec("insert into prazos (idt, codpra) select g, lpad(g::text, 3, '0') from "
                  "generate_series(1, " + std::to_string(kPrazos) + ") g");
        resposta = lista();
        copy = linhasCopy();
        standin.routine("TALVERY_PDV", "CARTAO_PRECO_CONSULTAR", standin::Reply::json(resposta));

        std::string dir = "/tmp/talvery-card-prices-bench-XXXXXX";
        if (!mkdtemp(dir.data())) std::abort();
        raiz = dir;
        dmp = std::make_unique<service::Tdmp>(service::Paths(raiz));
        dmp->Conect = db::Connection(test::PostgresCluster::instance().params(kBanco));
        dmp->isPostgresSql = true;
        auto& c = dmp->JsonConnection1;
        c.Local = standin.baseUrl();
        c.Servidor = standin.baseUrl();
        c.Servico = cloud::TServidor::servicoLocal;
    }
    ~Sessao() {
        std::error_code ignorado;
        std::filesystem::remove_all(raiz, ignorado);
    }
    long long linhas() { return conn.exec("select count(*) from cartao_preco").getInt64(0, 0); }

    db::Connection conn;
    standin::CloudStandin standin;
    std::string resposta;
    std::string copy;
    std::filesystem::path raiz;
    std::unique_ptr<service::Tdmp> dmp;
};

Sessao& sessao() {
    static Sessao s;
    return s;
}

void exec(PGconn* pg, const char* sql) {
    PGresult* r = PQexec(pg, sql);
    check(r, sql);
    PQclear(r);
}

void BM_Referencia_DeleteECopy(benchmark::State& state) {
    Sessao& s = sessao();
    PGconn* pg = s.conn.get();
    const std::string comando = std::string("copy cartao_preco (") + kColunas + ") from stdin";
    for (auto _ : state) {
        const double segundos = timed([&] {
            exec(pg, "begin");
            exec(pg, "delete from cartao_preco");
            PGresult* r = PQexec(pg, comando.c_str());
            if (PQresultStatus(r) != PGRES_COPY_IN) std::abort();
            PQclear(r);
            if (PQputCopyData(pg, s.copy.data(), static_cast<int>(s.copy.size())) != 1 ||
                PQputCopyEnd(pg, nullptr) != 1) {
                std::abort();
            }
            r = PQgetResult(pg);
            check(r, "copy");
            PQclear(r);
            while ((r = PQgetResult(pg)) != nullptr) PQclear(r);
            exec(pg, "commit");
        });
        state.SetIterationTime(segundos);
        state.counters["linhas_por_s"] = kCartoes / segundos;
        if (s.linhas() != kCartoes) state.SkipWithError("not every row stored");
    }
}

void BM_AtualizaCartoesPreco(benchmark::State& state) {
    Sessao& s = sessao();
    const sync::Step passo = sync::AtualizaCartoesPreco(*s.dmp);
    for (auto _ : state) {
        const std::uintmax_t antes = bytesDeLog(s.raiz);
        const auto inicio = std::chrono::steady_clock::now();
        {
            // The data access logs every statement to the hourly log, as in the service.
            persistence::ScopedLocalContext contexto(
                s.dmp->Conect, [&s](std::string_view t) { s.dmp->logRetorno(t); });
            passo();
        }
        const double segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        state.SetIterationTime(segundos);
        state.counters["linhas_por_s"] = kCartoes / segundos;
        state.counters["bytes_de_log"] = static_cast<double>(bytesDeLog(s.raiz) - antes);
        if (s.linhas() != kCartoes) state.SkipWithError("not every row stored");
    }
}

BENCHMARK(BM_Referencia_DeleteECopy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtualizaCartoesPreco)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
