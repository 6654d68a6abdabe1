// Small packet calls to the cloud stand-in over one TJsonConnection, against the same calls
// made with plain libcurl in the same run: the client's own work should cost under 10 %.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_size.hpp"
#include "framework/cloud/json_connection.hpp"
#include "plain_curl.hpp"
#include "standin/cloud_standin.hpp"

namespace {

const int kCalls = talvery::bench::sized(10'000, 20);
// The machine is shared: repeat, and read the medians (best run with
// --benchmark_enable_random_interleaving=true so both sides see the same load).
const int kRepetitions = talvery::bench::sized(5, 1);
constexpr const char* kPacket = R"({"TER_CD_TERMINAL":12,"TER_DS_NOME":"Caixa 1","VAZIO":""})";
constexpr const char* kSentPacket = R"({"TER_CD_TERMINAL":12,"TER_DS_NOME":"Caixa 1"})";

talvery::standin::CloudStandin& standin() {
    static auto* s = [] {
        auto* made = new talvery::standin::CloudStandin();
        made->routine("TALVERY_PDV", "STATUS_TRUST",
                      talvery::standin::Reply::json(R"({"RET":0,"OBJ":{"STATUS":"S"}})"));
        return made;
    }();
    return *s;
}

void BM_PacketCall_TJsonConnection(benchmark::State& state) {
    talvery::cloud::TJsonConnection conn;
    conn.Servidor = standin().baseUrl();
    conn.Local = standin().baseUrl();
    conn.PermitirHttp = true;  // the stand-in speaks http
    std::string retorno;
    for (auto _ : state) {
        if (!conn.Requisitar(kPacket, "TALVERY_PDV", "STATUS_TRUST", retorno)) {
            state.SkipWithError("call failed");
            break;
        }
        benchmark::DoNotOptimize(retorno);
    }
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacketCall_TJsonConnection)
    ->Iterations(kCalls)
    ->Repetitions(kRepetitions)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The same request by hand: one easy handle, the same headers and body, no evaluation.
void BM_PacketCall_PlainCurl(benchmark::State& state) {
    talvery::bench::PlainCurl curl;
    const std::string url = standin().baseUrl() + "TALVERY_PDV/STATUS_TRUST";
    const std::string packet = kSentPacket;
    for (auto _ : state) {
        if (!curl.post(url, packet)) {
            state.SkipWithError("curl failed");
            break;
        }
        benchmark::DoNotOptimize(curl.reply());
    }
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacketCall_PlainCurl)
    ->Iterations(kCalls)
    ->Repetitions(kRepetitions)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
