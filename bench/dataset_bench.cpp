// The cloud-bound dataset at the sizes the change-detection walk sees: loading a 50 000-row
// CAM/DAD reply, and 50 000 locates by key on it (the first one builds the key index).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench_size.hpp"
#include "framework/cloud/dataset/json_client_dataset.hpp"

namespace {

using talvery::cloud::TJsonClientDataSet;
namespace ds = talvery::dataset;

// Both the reply and the key lists take their size from here, so the 50k in the benchmark names
// holds only when sized() yields its first argument.
const int kRows = talvery::bench::sized(50'000, 500);
constexpr unsigned kSeed = 2024;

// The eight names must match those in the CAM list of camDadReply, which gives them in the same
// order.
void declare(TJsonClientDataSet& d) {
    d.AddFields({ds::IntegerField("cli_cd_cliente"), ds::StringField("cli_ds_razao_social", 60),
                 ds::StringField("cli_ds_cnpj_cpf"), ds::FloatField("cli_vl_limite_reais"),
                 ds::DateField("cli_dt_cadastro"), ds::BooleanField("cli_bl_exige_ordem"),
                 ds::StringField("cli_ds_md5", 32), ds::DateTimeField("cli_ts_evento")});
}

// Row 1 becomes [1,"Cliente número 1 Ltda","12.345.678/0001-1",1.5,"2024-03-05",true,...]; row
// 1000 ends its document number in 0, has the limit 3.5 (1000 % 997) and the flag false. Keys run
// from 1 to rows without gaps, and the locate benchmarks rely on that.
std::string camDadReply(int rows) {
    std::string s = R"({"RET":0,"CAM":["cli_cd_cliente","cli_ds_razao_social","cli_ds_cnpj_cpf",)"
                    R"("cli_vl_limite_reais","cli_dt_cadastro","cli_bl_exige_ordem","cli_ds_md5",)"
                    R"("cli_ts_evento"],"DAD":[)";
    for (int i = 1; i <= rows; ++i) {
        if (i > 1) s += ',';
        s += '[' + std::to_string(i) + R"(,"Cliente número )" + std::to_string(i) +
             R"( Ltda","12.345.678/0001-)" + std::to_string(i % 100) + R"(",)" +
             std::to_string(i % 997) + ".5" + R"(,"2024-03-05",)" + (i % 2 ? "true" : "false") +
             R"(,"0123456789abcdef0123456789abcdef","2024-03-05T14:30:00.000-03:00"])";
    }
    s += "]}";
    return s;
}

void BM_LoadCamDad50k(benchmark::State& state) {
    const std::string reply = camDadReply(kRows);
    TJsonClientDataSet d("jcdsCliente");
    declare(d);
    // The reply is built before the loop and one dataset takes every load, so from the second
    // iteration on the call replaces a full table.
    for (auto _ : state) {
        d.LoadFromJson(reply, true);
        benchmark::DoNotOptimize(d.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["reply_MB"] = static_cast<double>(reply.size()) / 1e6;
}
BENCHMARK(BM_LoadCamDad50k)->Unit(benchmark::kMillisecond);

void BM_Locate50kByKey(benchmark::State& state) {
    const std::string reply = camDadReply(kRows);
    std::vector<std::int64_t> keys(kRows);
    for (int i = 0; i < kRows; ++i) keys[i] = i + 1;
    // Shuffled keys keep the locates from following row order, and the fixed seed repeats the same
    // order in each run.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(kSeed));
    TJsonClientDataSet d("jcdsCliente");
    declare(d);
    for (auto _ : state) {
        state.PauseTiming();
        d.LoadFromJson(reply, true);  // a fresh table: the index is built inside the timing
        state.ResumeTiming();
        std::size_t found = 0;
        for (std::int64_t k : keys) found += d.Locate("cli_cd_cliente", ds::Cell{k}) ? 1 : 0;
        // A missed key reports an error instead of a time that looks fast because lookups failed.
        if (found != keys.size()) state.SkipWithError("a key was not found");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Locate50kByKey)->Unit(benchmark::kMillisecond);

// The same locates on a table whose key index already exists (a walk's later lookups).
void BM_Locate50kByKeyIndexed(benchmark::State& state) {
    std::vector<std::int64_t> keys(kRows);
    for (int i = 0; i < kRows; ++i) keys[i] = i + 1;
    std::shuffle(keys.begin(), keys.end(), std::mt19937(kSeed));
    TJsonClientDataSet d("jcdsCliente");
    declare(d);
    // Loaded once, outside the timing. The discarded locate of key 1 that follows makes the index
    // exist before the first timed lookup; a reload inside the loop would bring its cost back.
    d.LoadFromJson(camDadReply(kRows), true);
    (void)d.Locate("cli_cd_cliente", ds::Cell{std::int64_t{1}});
    for (auto _ : state) {
        std::size_t found = 0;
        for (std::int64_t k : keys) found += d.Locate("cli_cd_cliente", ds::Cell{k}) ? 1 : 0;
        if (found != keys.size()) state.SkipWithError("a key was not found");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Locate50kByKeyIndexed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
