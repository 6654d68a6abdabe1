// The blacklist download, AtualizaListaNegra, replacing a 50 000-row pessoa_lista_negra from the
// cloud stand-in (request, reply read, stored list deleted and the new one inserted in one
// transaction, every statement and the reply logged), against one DELETE and one COPY of the
// same rows by raw libpq in one transaction, in the same run, on the tests' throw-away cluster.
// Also counts the bytes one call adds to the hourly log.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "raw_libpq.hpp"
#include "service/dm_principal.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/customers/atualiza_lista_negra.hpp"

namespace talvery::bench {

namespace {

const int kEntradas = sized(50'000, 200);
constexpr const char* kBanco = "blacklist_download_bench";

using Json = nlohmann::json;

std::string numero(int i) { return std::to_string(10'000'000'000'000LL + i); }
std::string observacao(int i) { return "Bloqueado pela matriz " + std::to_string(i); }

// The cloud's list: entry i with its own tax number and note.
std::string lista() {
    Json obj = Json::array();
    for (int i = 0; i < kEntradas; ++i) {
        obj.push_back({{"cln_ds_cnpj_cpf", numero(i)}, {"cln_ds_observacao", observacao(i)}});
    }
    return Json{{"RET", 0}, {"OBJ", obj}}.dump();
}

// The same rows as COPY text lines.
std::string linhasCopy() {
    std::string out;
    for (int i = 0; i < kEntradas; ++i) out += numero(i) + '\t' + observacao(i) + '\n';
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
        copy = linhasCopy();
        standin.routine("CLIENTE_LISTA_NEGRA", "CONSULTAR", standin::Reply::json(lista()));

        std::string dir = "/tmp/talvery-blacklist-bench-XXXXXX";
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
    long long linhas() {
        return conn.exec("select count(*) from pessoa_lista_negra").getInt64(0, 0);
    }

    db::Connection conn;
    standin::CloudStandin standin;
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
    for (auto _ : state) {
        const double segundos = timed([&] {
            exec(pg, "begin");
            exec(pg, "delete from pessoa_lista_negra");
            PGresult* r = PQexec(
                pg, "copy pessoa_lista_negra (cln_ds_cnpj_cpf, cln_ds_observacao) from stdin");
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
        state.counters["linhas_por_s"] = kEntradas / segundos;
        if (s.linhas() != kEntradas) state.SkipWithError("not every row stored");
    }
}

void BM_AtualizaListaNegra(benchmark::State& state) {
    Sessao& s = sessao();
    const sync::Step passo = sync::AtualizaListaNegra(*s.dmp);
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
        state.counters["linhas_por_s"] = kEntradas / segundos;
        state.counters["bytes_de_log"] = static_cast<double>(bytesDeLog(s.raiz) - antes);
        if (s.linhas() != kEntradas) state.SkipWithError("not every row stored");
    }
}

BENCHMARK(BM_Referencia_DeleteECopy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtualizaListaNegra)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
