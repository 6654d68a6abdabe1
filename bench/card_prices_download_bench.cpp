// The card-price download, AtualizaCartoesPreco, replacing a 20 000-row cartao_preco from the
// cloud stand-in (request, reply read, product and term codes found, delete and insert in one
// transaction, history purge, every statement and the reply logged), against one DELETE and one
// COPY of the same resolved rows by raw libpq in one transaction, in the same run, on the tests'
// throw-away cluster. Also counts the bytes one call adds to the hourly log.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "download_step.hpp"
#include "framework/persistence/registry.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/prices/atualiza_cartoes_preco.hpp"

namespace talvery::bench {

namespace {

const int kCartoes = sized(20'000, 200);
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

struct Sessao {
    Sessao() : conn(siteDatabase(kBanco)), modulo(kBanco, standin.baseUrl()) {
        app::registrarEntidades(persistence::EntityRegistry::global());
        conn.exec("insert into empresa (idt) values (1)");
        conn.exec("insert into produtos (idt, codpro) select g, lpad(g::text, 5, '0') from "
                  "generate_series(1, " + std::to_string(kProdutos) + ") g");
        conn.exec("insert into prazos (idt, codpra) select g, lpad(g::text, 3, '0') from "
                  "generate_series(1, " + std::to_string(kPrazos) + ") g");
        resposta = lista();
        copy = linhasCopy();
        standin.routine("TALVERY_PDV", "CARTAO_PRECO_CONSULTAR", standin::Reply::json(resposta));
    }
    long long linhas() { return conn.exec("select count(*) from cartao_preco").getInt64(0, 0); }

    db::Connection conn;
    standin::CloudStandin standin;
    std::string resposta;
    std::string copy;
    ModuloDeDados modulo;
};

Sessao& sessao() {
    static Sessao s;
    return s;
}

void BM_Referencia_DeleteECopy(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        const double segundos =
            timed([&] { substituirPorCopy(s.conn.get(), "cartao_preco", kColunas, s.copy); });
        state.SetIterationTime(segundos);
        state.counters["linhas_por_s"] = kCartoes / segundos;
        if (s.linhas() != kCartoes) state.SkipWithError("not every row stored");
    }
}

void BM_AtualizaCartoesPreco(benchmark::State& state) {
    Sessao& s = sessao();
    const sync::Step passo = sync::AtualizaCartoesPreco(*s.modulo.dmp);
    for (auto _ : state) {
        const std::uintmax_t antes = bytesDeLog(s.modulo.raiz);
        const double segundos = s.modulo.chamar(passo);
        state.SetIterationTime(segundos);
        state.counters["linhas_por_s"] = kCartoes / segundos;
        state.counters["bytes_de_log"] = static_cast<double>(bytesDeLog(s.modulo.raiz) - antes);
        if (s.linhas() != kCartoes) state.SkipWithError("not every row stored");
    }
}

BENCHMARK(BM_Referencia_DeleteECopy)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtualizaCartoesPreco)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
