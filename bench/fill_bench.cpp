// The clean fills of an empty table from the cloud stand-in, as a new site's first cycle runs
// them: the city list (AtualizarTabelaCidade, 5 570 cities in one list insert) and the fuel
// bootstrap (IncluiAbastecimentosInexistentes, 3 000 pending fuelings, each looked up by its
// forecourt text and inserted), every statement logged, the table emptied before each call;
// beside one COPY of the same city rows by raw libpq, on the tests' throw-away cluster.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/aplicacao.hpp"
#include "bench_size.hpp"
#include "download_step.hpp"
#include "framework/persistence/registry.hpp"
#include "site_database.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/company/tabelas_iniciais.hpp"
#include "sync/fuel/sincronizacao_abastecimento.hpp"

namespace talvery::bench {

namespace {

// The same count sizes the JSON reply, the COPY text and the row check after each run, so the
// three agree at whatever size is chosen.
const int kCidades = sized(5'570, 50);
const int kAbastecimentos = sized(3'000, 30);
constexpr const char* kBanco = "fill_bench";

using Json = nlohmann::json;

std::string nomeCidade(int i) { return "Cidade " + std::to_string(i); }

// The city list reply, with its rows under OBJ. Codes run from 1000000 upward and, like the names,
// match those of linhasCidades, so both fills store the same cities.
std::string cidades() {
    Json obj = Json::array();
    for (int i = 0; i < kCidades; ++i) {
        obj.push_back({{"CID_CD_CIDADE", 1'000'000 + i},
                       {"CID_DS_CIDADE", nomeCidade(i)},
                       {"CID_DS_UF", "PR"},
                       {"CID_DS_ESTADO", "Paraná"}});
    }
    return Json{{"RET", 0}, {"OBJ", obj}}.dump();
}

// One line per city in COPY's text format: tabs between fields, a newline after each row. The
// fields must keep the order of the column list in BM_Referencia_CopyCidades; i = 0 gives 1000000,
// Cidade 0, PR, Paraná.
std::string linhasCidades() {
    std::string out;
    for (int i = 0; i < kCidades; ++i) {
        out += std::to_string(1'000'000 + i) + '\t' + nomeCidade(i) + "\tPR\tParaná\n";
    }
    return out;
}

std::string abastecimentos() {
    Json obj = Json::array();
    // References start at 1, and i also goes into the forecourt text, so no two fuelings share
    // one. For i = 31 the volume is 20 + 1 = 21 litres, the total 121.59, the nozzle B7, and the
    // meter goes from 100769.5 to 100790.5.
    for (int i = 1; i <= kAbastecimentos; ++i) {
        const double litros = 20 + i % 30;
        obj.push_back({{"abt_cd_referencia", i},
                       {"abt_vl_preco_unitario", 5.79},
                       {"abt_vl_volume_abastecido", litros},
                       {"abt_vl_abastecimento", litros * 5.79},
                       {"abt_ds_bico", "B" + std::to_string(i % 12)},
                       {"abt_tm_abastecimento", "14:30:00"},
                       {"abt_dt_abastecimento", "10/03/2025"},
                       {"abt_dt_fiscal", "10/03/2025"},
                       {"abt_vl_encerrante", 100000 + i * 25.5},
                       {"abt_vl_encerrante_inicial", 100000 + i * 25.5 - litros},
                       {"fun_ds_referencia", "0007"},
                       {"abt_ds_string_full", "BICO" + std::to_string(i) + ";000123;20,000;5,790"},
                       {"bic_ds_referencia", "01"},
                       {"tan_ds_referencia", "01"},
                       {"pro_ds_referencia", "00012"},
                       {"pdv_ds_referencia", "001"},
                       {"tur_ds_turno", "1"}});
    }
    return Json{{"RET", 0}, {"OBJ", obj}}.dump();
}

struct Sessao {
    Sessao()
        : conn(siteDatabase(kBanco)), copy(linhasCidades()), modulo(kBanco, standin.baseUrl()) {
        app::registrarEntidades(persistence::EntityRegistry::global());
        // Both bodies are built once here, so making the JSON never falls inside a timed span.
        standin.routine("CIDADE", "COMBOBOX", standin::Reply::json(cidades()));
        standin.routine("ABASTECIMENTO_PENDENTE", "CONSULTAR",
                        standin::Reply::json(abastecimentos()));
    }
    long long linhas(const std::string& tabela) {
        return conn.exec("select count(*) from " + tabela).getInt64(0, 0);
    }
    // Two separate calls, because VACUUM cannot run inside a transaction block. It clears the dead
    // rows the delete leaves, which would otherwise pile up from one iteration to the next.
    void esvaziar(const std::string& tabela) {
        conn.exec("delete from " + tabela);
        conn.exec("vacuum analyze " + tabela);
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

void BM_Referencia_CopyCidades(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        // There is no esvaziar here: the count check below holds over several iterations only if
        // the call replaces the rows, and that work counts in its time.
        const double segundos = timed([&] {
            substituirPorCopy(s.conn.get(), "cidades", "codigo, nome, uf, estado", s.copy);
        });
        state.SetIterationTime(segundos);
        // Each iteration overwrites the counter, so the rate shown is the last iteration's, while
        // the reported time is an average.
        state.counters["linhas_por_s"] = kCidades / segundos;
        if (s.linhas("cidades") != kCidades) state.SkipWithError("not every row stored");
    }
}

void BM_AtualizarTabelaCidade(benchmark::State& state) {
    Sessao& s = sessao();
    const sync::Step passo = sync::AtualizarTabelaCidade(*s.modulo.dmp);
    for (auto _ : state) {
        s.esvaziar("cidades");
        // Building the step and emptying the table stay outside the measured call.
        const double segundos = s.modulo.chamar(passo);
        state.SetIterationTime(segundos);
        state.counters["linhas_por_s"] = kCidades / segundos;
        if (s.linhas("cidades") != kCidades) state.SkipWithError("not every row stored");
    }
}

void BM_IncluiAbastecimentosInexistentes(benchmark::State& state) {
    Sessao& s = sessao();
    for (auto _ : state) {
        s.esvaziar("abastecimentos");
        const double segundos =
            s.modulo.chamar([&] { sync::IncluiAbastecimentosInexistentes(*s.modulo.dmp); });
        state.SetIterationTime(segundos);
        state.counters["linhas_por_s"] = kAbastecimentos / segundos;
        if (s.linhas("abastecimentos") != kAbastecimentos) {
            state.SkipWithError("not every row stored");
        }
    }
}

BENCHMARK(BM_Referencia_CopyCidades)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AtualizarTabelaCidade)->UseManualTime()->Unit(benchmark::kMillisecond);
// One pass per run; the two city cases let the library choose their iteration count.
BENCHMARK(BM_IncluiAbastecimentosInexistentes)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace talvery::bench

BENCHMARK_MAIN();
