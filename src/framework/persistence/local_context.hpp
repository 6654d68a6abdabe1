// The local data context: the one connection to the local database and the log sink the
// generic data access writes to. The composition root (the main data module) sets it; so do
// tests. Only the main thread uses it.
#pragma once

#include <functional>
#include <string_view>

#include "platform/database/connection.hpp"

namespace talvery::persistence {

// Receives each statement text the data access logs, before the statement runs.
using LogSink = std::function<void(std::string_view)>;

class LocalContext {
  public:
    LocalContext() = delete;

    // Installs the connection (not owned; it must outlive its use) and the log sink. An empty
    // sink drops the texts.
    static void install(db::Connection& connection, LogSink sink);
    // Forgets both; the data access then fails with a clear error until the next install.
    static void clear() noexcept;

    static bool installed() noexcept;
    // The installed connection; throws db::UsageError when none is installed.
    static db::Connection& connection();
    // Hands the text to the sink; never raises (a sink that throws loses the line).
    static void log(std::string_view text) noexcept;
    // False when no sink is installed, so callers can skip building a text nobody reads.
    static bool logging() noexcept;
};

// Installs a connection and sink for a scope and restores the previous ones after it (tests,
// benchmarks).
class ScopedLocalContext {
  public:
    ScopedLocalContext(db::Connection& connection, LogSink sink);
    ~ScopedLocalContext();
    ScopedLocalContext(const ScopedLocalContext&) = delete;
    ScopedLocalContext& operator=(const ScopedLocalContext&) = delete;

  private:
    db::Connection* previousConnection_;
    LogSink previousSink_;
};

}  // namespace talvery::persistence
