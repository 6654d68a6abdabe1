// The blacklist download, AtualizaListaNegra, replacing a 50 000-row pessoa_lista_negra from the
// cloud stand-in (request, reply read, stored list deleted and the new one inserted in one
// transaction, every statement and the reply logged), against one DELETE and one COPY of the
// same rows by raw libpq in one transaction, in the same run, on the tests' throw-away cluster.
// Also counts the bytes one call adds to the hourly log.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "download_step.hpp"
#include "framework/persistence/registry.hpp"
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

struct Sessao {
    Sessao() : conn(siteDatabase(kBanco)), copy(linhasCopy()), modulo(kBanco, standin.baseUrl()) {
        app::registrarEntidades(persistence::EntityRegistry::global());
        standin.routine("CLIENTE_LISTA_NEGRA", "CONSULTAR", standin::Reply::json(lista()));
    }
    long long linhas() {
        return conn.exec("select count(*) from pessoa_lista_negra").getInt64(0, 0);
    }

    db::Connection conn;
    std::string copy;
    standin::CloudStandin standin;
    ModuloDeDados modulo;
};

Sessao& sessao() {
    static Sessao s;
    return s;
}

void BM_Referencia_DeleteECopy(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        const double segundos = timed([&] {
            substituirPorCopy(s.conn.get(), "pessoa_lista_negra",
                              "cln_ds_cnpj_cpf, cln_ds_observacao", s.copy);
        });
        state.SetIterationTime(segundos);
        state.counters["linhas_por_s"] = kEntradas / segundos;
        if (s.linhas() != kEntradas) state.SkipWithError("not every row stored");
    }
}

void BM_AtualizaListaNegra(benchmark::State& state) {
    Sessao& s = sessao();
    const sync::Step passo = sync::AtualizaListaNegra(*s.modulo.dmp);
    for (auto _ : state) {
        const std::uintmax_t antes = bytesDeLog(s.modulo.raiz);
        const double segundos = s.modulo.chamar(passo);
        state.SetIterationTime(segundos);
        state.counters["linhas_por_s"] = kEntradas / segundos;
        state.counters["bytes_de_log"] = static_cast<double>(bytesDeLog(s.modulo.raiz) - antes);
        if (s.linhas() != kEntradas) state.SkipWithError("not every row stored");
    }
}

BENCHMARK(BM_Referencia_DeleteECopy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtualizaListaNegra)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
