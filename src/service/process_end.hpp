// Ending the process: the one primitive through which the service stops itself so that the
// service manager starts it again. Tests replace the action.
#pragma once

#include <functional>

namespace talvery::service {

// Thrown by ProcessEnd::now when a replaced action returns, so that the caller still does not
// go on. Deliberately not a std::exception: the catch-all handlers of ordinary errors must not
// swallow the end of the process.
struct ProcessEnded {
    int exitCode;
};

class ProcessEnd {
  public:
    using Action = std::function<void(int exitCode)>;

    // Ends this process at once with the exit code, without running exit handlers: other
    // threads may still be running, and the log keeps no file open.
    ProcessEnd();
    explicit ProcessEnd(Action action);

    // Never returns: runs the action, and throws ProcessEnded if the action returned.
    [[noreturn]] void now(int exitCode) const;

  private:
    Action action_;
};

}  // namespace talvery::service
