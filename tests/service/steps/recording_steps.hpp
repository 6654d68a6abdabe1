// A recording fake of the synchronisation steps: every entry appends one line naming the call
// and its arguments, so tests can compare the order of calls with the expected list.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "service/steps/steps.hpp"

namespace talvery::sync::testing {

inline const char* tmd5Name(Tmd5 tipo) {
    switch (tipo) {
        case Tmd5::_INSERT:
            return "_INSERT";
        case Tmd5::_UPDATE:
            return "_UPDATE";
        case Tmd5::_DELETE:
            return "_DELETE";
    }
    return "?";
}

// Owns the record; `steps` is a full set of entries writing into it. Tests may replace single
// entries of `steps` (for instance to throw) after construction.
class RecordingSteps {
  public:
    RecordingSteps() {
        forEachStep(steps, [this](std::string_view name, auto& entry) {
            using Entry = std::remove_reference_t<decltype(entry)>;
            std::string nome(name);
            if constexpr (std::is_same_v<Entry, Step>) {
                entry = [this, nome] { calls.push_back(nome); };
            } else if constexpr (std::is_same_v<Entry, DownloadStep>) {
                entry = [this, nome](int id, Tmd5 tipo) {
                    calls.push_back(nome + "(" + std::to_string(id) + "," + tmd5Name(tipo) + ")");
                    return false;
                };
            } else if constexpr (std::is_same_v<Entry, LoginStep>) {
                entry = [this, nome](const std::string& retorno) {
                    calls.push_back(nome + "(" + retorno + ")");
                };
            } else if constexpr (std::is_same_v<Entry, std::function<void(int)>>) {
                entry = [this, nome](int n) {
                    calls.push_back(nome + "(" + std::to_string(n) + ")");
                };
            } else {
                entry = [this, nome](bool b) {
                    calls.push_back(nome + "(" + (b ? "true" : "false") + ")");
                };
            }
        });
    }
    RecordingSteps(const RecordingSteps&) = delete;
    RecordingSteps& operator=(const RecordingSteps&) = delete;

    Steps steps;
    std::vector<std::string> calls;
};

}  // namespace talvery::sync::testing
