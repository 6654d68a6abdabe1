// Reading and writing a large reply packet, beside nlohmann-json's DOM on the same text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench_size.hpp"
#include "json/json.hpp"

namespace {

const int kObjects = talvery::bench::sized(10'000, 100);
constexpr int kMembers = 40;

// A reply of 10 000 records of 40 members: codes, prices, dates, names with accents.
const std::string& replyPacket() {
    static const std::string packet = [] {
        std::string s = "{\"RET\":0,\"OBJ\":[";
        for (int i = 0; i < kObjects; ++i) {
            if (i) s += ',';
            s += '{';
            for (int m = 0; m < kMembers; ++m) {
                if (m) s += ',';
                s += "\"PRO_CAMPO_" + std::to_string(m) + "\":";
                switch (m % 5) {
                    case 0: s += std::to_string(i * 1000 + m); break;
                    case 1: s += "\"Produto n\xc3\xba" "mero " + std::to_string(i) + " a\xc3\xa7\xc3\xba" "car refinado\""; break;
                    case 2: s += std::to_string(i % 97) + "." + std::to_string(10 + m); break;
                    case 3: s += "\"15/12/2026 10:" + std::to_string(10 + m) + ":00\""; break;
                    case 4: s += (i % 2) ? "null" : "true"; break;
                }
            }
            s += '}';
        }
        s += "]}";
        return s;
    }();
    return packet;
}

void BM_Parse_Ours(benchmark::State& state) {
    const std::string& text = replyPacket();
    for (auto _ : state) {
        auto v = talvery::json::parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Parse_Nlohmann(benchmark::State& state) {
    const std::string& text = replyPacket();
    for (auto _ : state) {
        auto v = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Write_Ours(benchmark::State& state) {
    const auto v = talvery::json::parse(replyPacket());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = talvery::json::write(v);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_Write_Nlohmann(benchmark::State& state) {
    const auto v = nlohmann::json::parse(replyPacket());
    std::size_t bytes = 0;
    for (auto _ : state) {
        // ensure_ascii gives the same \u escaping of non-ASCII text as our transport form.
        std::string out = v.dump(-1, ' ', true);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_Parse_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
