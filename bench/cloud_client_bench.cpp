// Small packet calls to the cloud stand-in over one TJsonConnection, against the same calls
// made with plain libcurl in the same run: the client's own work should cost under 10 %.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>

#include "bench_size.hpp"
#include "framework/cloud/json_connection.hpp"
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

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The same request by hand: one easy handle, the same headers and body, no evaluation.
class PlainCurlCall {
  public:
    PlainCurlCall() : easy_(curl_easy_init(), curl_easy_cleanup) {
        for (const char* h : {"servidorPerfil: 0", "Accept: application/json",
                              "Content-Type: application/json", "Expect:"}) {
            headers_ = curl_slist_append(headers_, h);
        }
        url_ = standin().baseUrl() + "TALVERY_PDV/STATUS_TRUST";
    }
    ~PlainCurlCall() { curl_slist_free_all(headers_); }
    PlainCurlCall(const PlainCurlCall&) = delete;
    PlainCurlCall& operator=(const PlainCurlCall&) = delete;

    bool operator()() {
        body_.clear();
        curl_easy_setopt(easy_.get(), CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_.get(), CURLOPT_ACCEPT_ENCODING, "gzip");
        curl_easy_setopt(easy_.get(), CURLOPT_POSTFIELDS, kSentPacket);
        curl_easy_setopt(easy_.get(), CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(easy_.get(), CURLOPT_WRITEDATA, &body_);
        curl_easy_setopt(easy_.get(), CURLOPT_NOSIGNAL, 1L);
        const bool ok = curl_easy_perform(easy_.get()) == CURLE_OK;
        benchmark::DoNotOptimize(body_);
        return ok;
    }

  private:
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_;
    curl_slist* headers_ = nullptr;
    std::string url_;
    std::string body_;
};

void BM_PacketCall_PlainCurl(benchmark::State& state) {
    PlainCurlCall call;
    for (auto _ : state) {
        if (!call()) {
            state.SkipWithError("curl failed");
            break;
        }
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
