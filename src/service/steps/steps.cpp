// The "not available" entries of the steps and the cycle's ordered list of steps.
#include "service/steps/steps.hpp"

#include <type_traits>

namespace talvery::sync {

// Gives each step an entry that only logs its name as unavailable, and builds the cycle's run
// order from the shared step list, so names and entries stay matched.
std::string unavailableText(std::string_view name) {
    std::string texto(name);
    texto += " não disponível";
    return texto;
}

Steps unavailableSteps(StepLog log) {
    Steps s;
    forEachStep(s, [&log](std::string_view name, auto& entry) {
        using Entry = std::remove_reference_t<decltype(entry)>;
        // The entry owns copies of the log and the text because it outlives this call.
        entry = [log, texto = unavailableText(name)](auto&&...) {
            if (log) log(texto);
            if constexpr (std::is_same_v<Entry, DownloadStep>) return false;
        };
    });
    return s;
}

std::vector<CycleStep> cycleSteps(Steps& s) {
    auto plain = [](std::string_view name, Step& step) {
        // Holds a reference to the entry, so one replaced later in the same Steps is the one
        // called.
        return CycleStep{name, [&step] { step(); }};
    };
    std::vector<CycleStep> ordem;
#define CYCLE(name) ordem.push_back(plain(#name, s.name));
#define CYCLE_ARG(name, type, arg, value) \
    ordem.push_back(CycleStep{#name, [&s] { s.name(value); }});
#define LOGIN(name)
#define PLAIN(name)
#define DOWNLOAD(name)
#include "service/steps/step_list.def"
#undef CYCLE
#undef CYCLE_ARG
#undef LOGIN
#undef PLAIN
#undef DOWNLOAD
    return ordem;
}

}  // namespace talvery::sync
