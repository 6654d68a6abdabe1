// The default end of the process and the guarantee that `now` does not return.
#include "service/process_end.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace talvery::service {

ProcessEnd::ProcessEnd()
    : action_([](int exitCode) {
          std::fflush(nullptr);
          std::_Exit(exitCode);
      }) {}

ProcessEnd::ProcessEnd(Action action) : action_(std::move(action)) {}

void ProcessEnd::now(int exitCode) const {
    if (action_) action_(exitCode);
    throw ProcessEnded{exitCode};
}

}  // namespace talvery::service
