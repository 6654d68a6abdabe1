// Reading and writing a large reply packet, beside the DOMs of nlohmann-json, RapidJSON
// (numbers kept as their text, as ours keeps literals; UTF-8 checked, as ours checks it) and
// simdjson (reading only: the limit of what reading can cost) on the same text.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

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

// Ours keeps every number as its literal; RapidJSON does the same with this flag, and checks
// the strings' UTF-8 as ours does.
constexpr unsigned kRapidFlags =
    rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;

void BM_Parse_RapidJson(benchmark::State& state) {
    const std::string& text = replyPacket();
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse<kRapidFlags>(text.data(), text.size());
        if (d.HasParseError()) state.SkipWithError("RapidJSON refused the packet");
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

// simdjson's parser is made once and reused, as it is meant to be; the padded copy of the text
// it reads is made once too.
void BM_Parse_SimdjsonDom(benchmark::State& state) {
    const simdjson::padded_string text(replyPacket());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the packet");
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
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

// ASCII output gives the same \u escaping of non-ASCII text as our transport form. The numbers
// were kept as text, so they go out quoted: the same copy of the literal, two bytes longer.
void BM_Write_RapidJson(benchmark::State& state) {
    rapidjson::Document d;
    d.Parse<kRapidFlags>(replyPacket().data(), replyPacket().size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::ASCII<>> writer(
            out);
        d.Accept(writer);
        bytes = out.GetSize();
        benchmark::DoNotOptimize(out.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_Parse_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_RapidJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_SimdjsonDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_RapidJson)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
