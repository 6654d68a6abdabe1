// Entity framework speed: a 10 000-row CAM/DAD reply loaded into a list of a 40-property
// entity, and the list written back with AsJsonObject.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_size.hpp"
#include "core/text.hpp"
#include "framework/persistence/describe.hpp"
#include "framework/persistence/utils_list.hpp"
#include "json/json.hpp"

namespace talvery::bench {

// Forty properties in the mix of a sales row: codes, values, texts, flags and dates.
class TBenchVenda : public persistence::TGenericEntity {
    TALVERY_ENTITY(TBenchVenda)

    Integer ben_cd_01 = 0, ben_cd_02 = 0, ben_cd_03 = 0, ben_cd_04 = 0, ben_cd_05 = 0;
    Integer ben_cd_06 = 0, ben_cd_07 = 0, ben_cd_08 = 0, ben_cd_09 = 0, ben_cd_10 = 0;
    // These four bring the property count to 40: 10 Integer, 4 Int64, 10 Double, 10 String, 2
    // Boolean, 2 TDateTime, one TDate and one TTime. columnarReply writes its values in the same
    // group order.
    Int64 ben_cd_g1 = 0, ben_cd_g2 = 0, ben_cd_g3 = 0, ben_cd_g4 = 0;
    Double ben_vl_01 = 0, ben_vl_02 = 0, ben_vl_03 = 0, ben_vl_04 = 0, ben_vl_05 = 0;
    Double ben_vl_06 = 0, ben_vl_07 = 0, ben_vl_08 = 0, ben_vl_09 = 0, ben_vl_10 = 0;
    String ben_ds_01, ben_ds_02, ben_ds_03, ben_ds_04, ben_ds_05;
    String ben_ds_06, ben_ds_07, ben_ds_08, ben_ds_09, ben_ds_10;
    Boolean ben_bl_01 = false, ben_bl_02 = false;
    TDateTime ben_ts_01, ben_ts_02;
    TDate ben_dt_01;
    TTime ben_tm_01;
};

// The reply takes its column names from these properties but writes its values by type group.
// Names and values line up only while the groups stay in the order integers, 64-bit integers,
// doubles, texts, flags, timestamps, date, time; moving a property to another group would put a
// value of the wrong type under its name.
TALVERY_DESCRIBE(TBenchVenda, TableName("BENCH"), KeyField("ben_cd_01"))
    TALVERY_PROP(ben_cd_01, FieldName("ben_cd_01"))
    TALVERY_PROP(ben_cd_02, FieldName("ben_cd_02")) TALVERY_PROP(
        ben_cd_03,
        FieldName("ben_cd_03")) TALVERY_PROP(ben_cd_04,
                                             FieldName("ben_cd_04")) TALVERY_PROP(ben_cd_05,
                                                                                  FieldName(
                                                                                      "ben_cd_05"))
        TALVERY_PROP(ben_cd_06, FieldName("ben_cd_06")) TALVERY_PROP(
            ben_cd_07, FieldName("ben_cd_07")) TALVERY_PROP(ben_cd_08, FieldName("ben_cd_08"))
            TALVERY_PROP(ben_cd_09, FieldName("ben_cd_09")) TALVERY_PROP(
                ben_cd_10, FieldName("ben_cd_10")) TALVERY_PROP(ben_cd_g1, FieldName("ben_cd_g1"))
                TALVERY_PROP(ben_cd_g2, FieldName("ben_cd_g2")) TALVERY_PROP(
                    ben_cd_g3, FieldName("ben_cd_g3")) TALVERY_PROP(ben_cd_g4,
                                                                    FieldName("ben_cd_g4"))
                    TALVERY_PROP(ben_vl_01, FieldName("ben_vl_01")) TALVERY_PROP(
                        ben_vl_02, FieldName("ben_vl_02")) TALVERY_PROP(ben_vl_03,
                                                                        FieldName("ben_vl_03"))
                        TALVERY_PROP(ben_vl_04, FieldName("ben_vl_04")) TALVERY_PROP(
                            ben_vl_05, FieldName("ben_vl_05")) TALVERY_PROP(ben_vl_06,
                                                                            FieldName("ben_vl_06"))
                            TALVERY_PROP(ben_vl_07, FieldName("ben_vl_07")) TALVERY_PROP(
                                ben_vl_08,
                                FieldName("ben_vl_08")) TALVERY_PROP(ben_vl_09,
                                                                     FieldName("ben_vl_09"))
                                TALVERY_PROP(ben_vl_10, FieldName("ben_vl_10")) TALVERY_PROP(
                                    ben_ds_01,
                                    FieldName("ben_ds_01")) TALVERY_PROP(ben_ds_02,
                                                                         FieldName("ben_ds_02"))
                                    TALVERY_PROP(ben_ds_03, FieldName("ben_ds_03")) TALVERY_PROP(
                                        ben_ds_04,
                                        FieldName("ben_ds_04")) TALVERY_PROP(ben_ds_05,
                                                                             FieldName("ben_ds_05"))
                                        TALVERY_PROP(
                                            ben_ds_06,
                                            FieldName("ben_ds_06")) TALVERY_PROP(ben_ds_07,
                                                                                 FieldName(
                                                                                     "ben_ds_07"))
                                            TALVERY_PROP(ben_ds_08, FieldName("ben_ds_08"))
                                                TALVERY_PROP(ben_ds_09, FieldName("ben_ds_09"))
                                                    TALVERY_PROP(ben_ds_10, FieldName("ben_ds_10"))
                                                        TALVERY_PROP(ben_bl_01,
                                                                     FieldName("ben_bl_01"))
                                                            TALVERY_PROP(ben_bl_02,
                                                                         FieldName("ben_bl_02"))
                                                                TALVERY_PROP(ben_ts_01,
                                                                             FieldName("ben_ts_01"))
                                                                    TALVERY_PROP(
                                                                        ben_ts_02,
                                                                        FieldName("ben_ts_02"))
                                                                        TALVERY_PROP(
                                                                            ben_dt_01,
                                                                            FieldName("ben_dt_01"))
                                                                            TALVERY_PROP(
                                                                                ben_tm_01,
                                                                                FieldName(
                                                                                    "ben_tm_01"))
TALVERY_END_DESCRIBE

namespace {

const int kRows = talvery::bench::sized(10'000, 100);
// The four counts must equal the number of properties in each group. They cover 34 values of a
// row, and the fixed tail written at the end of each row adds the other six; a property added
// without its count leaves the rows shorter than the column list.
constexpr int kIntegers = 10;
constexpr int kInt64s = 4;
constexpr int kDoubles = 10;
constexpr int kTexts = 10;

// The reply as the cloud sends it: column names once, then one array of values per row.
std::string columnarReply() {
    // Reading the names from the class keeps the header in step with the entity. They are sent in
    // upper case, BEN_CD_01 for ben_cd_01, so the load also has to match names that differ in case
    // from the declared ones.
    const auto& props = TBenchVenda::staticClass().properties();
    std::string text = R"({"RET":"0","CAM":[)";
    for (std::size_t i = 0; i < props.size(); ++i) {
        if (i) text += ',';
        text += "\"" + ::talvery::text::upperAscii(props[i].name()) + "\"";
    }
    text += R"(],"DAD":[)";
    for (int r = 0; r < kRows; ++r) {
        if (r) text += ',';
        text += '[';
        // Numbers run on from row to row: row 0 holds 1 to 10, row 2 holds 21 to 30. Each value in
        // these loops adds its own trailing comma, which the fixed tail relies on because it
        // starts without one.
        for (int i = 0; i < kIntegers; ++i) text += std::to_string(r * kIntegers + i + 1) + ',';
        // The list loader reads 64-bit integers within 32 bits.
        for (int i = 0; i < kInt64s; ++i) text += std::to_string(2'000'000'000 + r) + ',';
        // Alternates the two forms a value can arrive in: row 3 holds 3.25 as a JSON number in the
        // even places and "1.234,56" as text, with a decimal comma, in the odd ones. Each load
        // thus takes both conversion paths five times per row.
        for (int i = 0; i < kDoubles; ++i)
            text += (i % 2 ? std::string("\"1.234,56\"") : std::to_string(r) + ".25") + ',';
        // The accented letters take more than one byte in UTF-8, so the texts are not plain ASCII
        // for the parser and the writer.
        for (int i = 0; i < kTexts; ++i) text += "\"Produto " + std::to_string(r) + " ação\",";
        // Two flags, two timestamps, a date and a time, in the order of the last six properties.
        // Dates are day first, as 25/12/2024 shows, and the bracket closes the row.
        text +=
            R"(true,false,"25/12/2024 13:45:00","05/03/2024 08:00:00","25/12/2024","13:45:00"])";
    }
    text += "]}";
    return text;
}

const std::string& reply() {
    // Built on the first call and kept until the program ends, so both benchmarks read the same
    // text and the returned reference stays valid.
    static const std::string text = columnarReply();
    return text;
}

void BM_LoadColumnarReply(benchmark::State& state) {
    // Set before the first load, because the reply carries decimal commas and day-first dates as
    // text, and reading those depends on the format in force.
    applyCycleFormatSettings();
    for (auto _ : state) {
        // A new list is made in each iteration and destroyed at the end of the loop body, so the
        // time includes freeing all the entities as well as parsing and filling them.
        auto list = persistence::TUtilsList<TBenchVenda>::loadFromJson(reply());
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    // kIsRate divides the total by the elapsed time: 10 000 rows loaded in 20 ms show as 500 000
    // rows/s.
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kRows),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadColumnarReply)->Unit(benchmark::kMillisecond);

void BM_WriteListAsJson(benchmark::State& state) {
    applyCycleFormatSettings();
    // Loaded once before the loop, so parsing is left out of the time; the list is const and each
    // iteration writes the same rows.
    const auto list = persistence::TUtilsList<TBenchVenda>::loadFromJson(reply());
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The array starts empty in each iteration; reusing it would make the text grow from one
        // iteration to the next. Both stages are timed: building one JSON object per entity, then
        // writing the whole tree as text.
        json::Value array = json::Value::array();
        for (const auto& e : list) array.push(e->AsJsonObject(false, false));
        const std::string text = json::write(array);
        // Kept outside the loop for the counter. The list does not change, so the last size stands
        // for all iterations.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations() * kRows),
                                                  benchmark::Counter::kIsRate);
    // A plain value, not a rate: the length of one written text, for relating the time to the
    // output size.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteListAsJson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvery::bench

BENCHMARK_MAIN();
