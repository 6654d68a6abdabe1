// The benchmarks' sizes: the full ones give the figures; with TALVERY_BENCH_SMALL set to a
// value other than 0 every benchmark runs at a small size, so that the test command can run
// each one once, quickly, and a benchmark that no longer runs fails it.
#pragma once

#include <cstdlib>
#include <string_view>

namespace talvery::bench {

inline constexpr const char* kSmallVariable = "TALVERY_BENCH_SMALL";

inline bool smallRun() {
    static const bool small = [] {
        const char* value = std::getenv(kSmallVariable);
        return value && *value && std::string_view(value) != "0";
    }();
    return small;
}

// `full` for the figures, `small` for the check run.
inline int sized(int full, int small) { return smallRun() ? small : full; }

}  // namespace talvery::bench
