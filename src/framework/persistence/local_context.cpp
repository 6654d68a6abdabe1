// The process-wide local data context.
#include "framework/persistence/local_context.hpp"

#include <utility>

#include "platform/database/errors.hpp"

namespace talvery::persistence {

namespace {

// Holds one connection pointer and one log sink for the whole process, which the static calls of
// LocalContext read and replace. ScopedLocalContext swaps both for a scope and puts the earlier
// pair back. Nothing here locks.
struct State {
    db::Connection* connection = nullptr;
    LogSink sink;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void LocalContext::install(db::Connection& connection, LogSink sink) {
    state().connection = &connection;
    state().sink = std::move(sink);
}

void LocalContext::clear() noexcept {
    state().connection = nullptr;
    state().sink = nullptr;
}

bool LocalContext::installed() noexcept { return state().connection != nullptr; }

db::Connection& LocalContext::connection() {
    if (!state().connection) {
        throw db::UsageError("no local database connection installed", "", "", false);
    }
    return *state().connection;
}

void LocalContext::log(std::string_view text) noexcept {
    // Calling an empty std::function would throw, so no sink means an early return.
    if (!state().sink) return;
    try {
        state().sink(text);
    } catch (...) {
        // The log never stops the statement it describes.
    }
}

bool LocalContext::logging() noexcept { return static_cast<bool>(state().sink); }

ScopedLocalContext::ScopedLocalContext(db::Connection& connection, LogSink sink)
    : previousConnection_(state().connection), previousSink_(std::move(state().sink)) {
    LocalContext::install(connection, std::move(sink));
}

// Nested scopes must end in reverse order, or an outer pair is restored too early.
ScopedLocalContext::~ScopedLocalContext() {
    state().connection = previousConnection_;
    state().sink = std::move(previousSink_);
}

}  // namespace talvery::persistence
