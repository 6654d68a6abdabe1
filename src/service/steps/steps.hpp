// The synchronisation steps as the cycle, the site login, the change-detection walk and the two
// sequences call them: one named entry each. A step not built yet is an explicit entry that logs
// that it is not available and does nothing.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvery::sync {

// The operation the change-detection walk hands to a download step.
enum class Tmd5 {
    _INSERT = 0,  // the cloud holds a record the site lacks: fetch it and insert it
    _UPDATE = 1,  // the record's digest changed in the cloud: fetch it and update it
    _DELETE = 2,  // the cloud no longer holds the record: delete it locally
};

// A step with no arguments and no result (every step of the cycle but two, the sequences' steps).
using Step = std::function<void()>;
// A download step: the cloud identifier and the operation. The result is never set and never
// read by the walk; it is kept because the walk hands it on.
using DownloadStep = std::function<bool(int id, Tmd5 Tipo)>;
// A step of the site login: the business-unit reply text.
using LoginStep = std::function<void(const std::string& retorno)>;
// Where a missing step says so (the main data module's log in the service).
using StepLog = std::function<void(const std::string& linha)>;

// Every named step, each a function, one member per line of step_list.def. Built by
// `unavailableSteps` and replaced entry by entry as the steps are built; tests use a recording
// fake.
struct Steps {
#define CYCLE(name) Step name;
#define CYCLE_ARG(name, type, arg, value) std::function<void(type arg)> name;
#define LOGIN(name) LoginStep name;
#define PLAIN(name) Step name;
#define DOWNLOAD(name) DownloadStep name;
#include "service/steps/step_list.def"
#undef CYCLE
#undef CYCLE_ARG
#undef LOGIN
#undef PLAIN
#undef DOWNLOAD
};

// Arguments the cycle passes to its two steps that take one.
inline constexpr int kPacoteVendasCiclo = 10;
inline constexpr bool kEnvioIndividualCiclo = false;
// How many steps one line of the cycle runs.
inline constexpr std::size_t kCycleStepCount = 43;

// The visitor sees every entry with its name, in the list's order. `F` is called as
// f(std::string_view name, Entry& entry) for each entry's std::function type.
template <typename S, typename F>
void forEachStep(S& s, F&& f) {
#define TALVERY_VISIT_STEP(name, ...) f(std::string_view{#name}, s.name);
#define CYCLE TALVERY_VISIT_STEP
#define CYCLE_ARG TALVERY_VISIT_STEP
#define LOGIN TALVERY_VISIT_STEP
#define PLAIN TALVERY_VISIT_STEP
#define DOWNLOAD TALVERY_VISIT_STEP
#include "service/steps/step_list.def"
#undef CYCLE
#undef CYCLE_ARG
#undef LOGIN
#undef PLAIN
#undef DOWNLOAD
#undef TALVERY_VISIT_STEP
}

// Every entry logs "<name> não disponível" through `log` and does nothing (a download step
// answers false).
Steps unavailableSteps(StepLog log);

// The text a missing step logs.
std::string unavailableText(std::string_view name);

// A cycle step with its name, ready to call with the cycle's arguments.
struct CycleStep {
    std::string_view name;
    std::function<void()> call;
};

// The cycle's 43 steps of one connection line, in order, bound to `s` (which must outlive the
// result): IncluiVenda with 10 sales per packet, EnviarSat with one packet for all.
std::vector<CycleStep> cycleSteps(Steps& s);

}  // namespace talvery::sync
