// The main data module: the one local connection, the log and the process-wide flags that
// every part of the service reaches through the single instance the start-up creates.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "platform/database/connection.hpp"
#include "service/log.hpp"
#include "service/paths.hpp"
#include "service/process_end.hpp"

namespace talvery::service {

class Tdmp {
  public:
    explicit Tdmp(Paths paths, LocalClock clock = localNow, ProcessEnd processEnd = ProcessEnd());

    Tdmp(const Tdmp&) = delete;
    Tdmp& operator=(const Tdmp&) = delete;

    // The connection to the database of the connection line being processed. Only the main
    // thread uses it.
    db::Connection Conect;
    // What the next connect of `Conect` uses; ConfigurarConexao replaces it for each line.
    db::ConnectionParams ConectParams;

    // True when the first field of the current connection line is "POSTGRES".
    bool isPostgresSql = false;
    // Stop request of the sales-only run.
    std::atomic<bool> PararIntegracao{false};
    bool IntegrandoVendas() const noexcept { return log_.IntegrandoVendas(); }

    void logRetorno(std::string_view txt) noexcept { log_.logRetorno(txt); }
    Log& log() noexcept { return log_; }
    const Paths& paths() const noexcept { return paths_; }
    const ProcessEnd& processEnd() const noexcept { return processEnd_; }

    // Disconnects `Conect`, logs "Reinicia Processo:" + the name and, when the name is empty or
    // this program's own, ends the process (exit code 0) so that the service manager restarts
    // it. Provisional: ending other programs by name is not built yet; such a name is only
    // logged.
    void ApagaProcessos(std::string_view NomeProcesso);

  private:
    Paths paths_;
    Log log_;
    ProcessEnd processEnd_;
};

}  // namespace talvery::service
