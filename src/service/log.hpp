// The service log: one text file per hour in a folder per day, written by every thread, the
// sales-only log beside it, and the cleanup of old day folders.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "core/datetime.hpp"
#include "service/paths.hpp"

namespace talvery::service {

using talvery::LocalTime;
using talvery::localNow;
using LocalClock = std::function<LocalTime()>;

// The log's own folder name below the log folder, also the name the cleanup is called with.
inline constexpr std::string_view kLogName = "Vintora";
inline constexpr std::string_view kVendasFileName = "IntegracaoVendas.txt";

// "2026-04-06 09:05:03.007 " + message + CR LF; a message with line breaks is kept whole.
std::string logLine(LocalTime when, std::string_view message);
// "LogVintoraWeb" + year, month, day and hour without leading zeros + ".txt".
std::string hourlyFileName(LocalTime when);
// root/yyyy/mm/dd.
std::filesystem::path dayFolder(const std::filesystem::path& root, LocalTime when);

// Whose log a process writes.
enum class DonoLog {
    servico,       // the service's, below Paths::log(), which its account owns
    configurador,  // the configurator's own, below Paths::logConfigurador(): it runs as root
};

class Log {
  public:
    explicit Log(Paths paths, LocalClock clock = localNow, DonoLog dono = DonoLog::servico);

    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends the scrubbed text to the current hourly file. Never raises; a line that cannot
    // be written (folder not creatable, disk full) is lost. Safe from any thread: calls are
    // serialised, so no line is lost to a colliding call.
    void logRetorno(std::string_view txt) noexcept;

    // While the sales-only integration runs: appends to IntegracaoVendas.txt in the log root
    // and shows the line in the sales-only window, when one is attached. Never raises.
    void LogIntegracaoVendas(std::string_view txt) noexcept;

    // Set at the first sales-only run, for the rest of the process.
    void iniciarIntegracaoVendas() noexcept { integrandoVendas_ = true; }
    bool IntegrandoVendas() const noexcept { return integrandoVendas_; }
    // The sales-only window's list; it receives the line without its line break.
    void setJanelaVendas(std::function<void(const std::string&)> showLine);

    // The path of the current hourly file.
    std::filesystem::path NomeArquivoLog() const;

    // Deletes every day folder except today's and the 30 before it under `folder`, files lying
    // above the day folders, and year and month folders left empty. Never raises.
    void LimparLogsAntigos(const std::filesystem::path& folder, std::string_view name) const;
    // True when `path` is none of the day folders <log folder>/name/yyyy/mm/dd of today and
    // the 30 days before it.
    bool DentroPeriodoLog(const std::filesystem::path& path, std::string_view name) const;

    // The log root: <log folder>/Vintora, the log folder being Paths::log() for the service
    // and Paths::logConfigurador() for the configurator.
    std::filesystem::path root() const;
    LocalTime now() const { return clock_(); }

  private:
    void append(const std::filesystem::path& file, const std::string& line) noexcept;
    // The hourly file stays open while its hour lasts: a cycle writes tens of thousands of
    // lines, and opening the file and checking its folders for each one cost more than the
    // line itself. -1 while none is open; guarded by mutex_.
    int abrirHora(const std::filesystem::path& folder, const std::filesystem::path& file,
                  LocalTime when) noexcept;
    void fecharHora() noexcept;

    LocalClock clock_;
    const std::filesystem::path pasta_;
    const std::filesystem::path raiz_;
    std::mutex mutex_;
    // The folder and file of the hour last written to: built once an hour, not once a line.
    // Guarded by mutex_.
    LocalTime horaCaminhos_{};
    std::filesystem::path pastaHora_;
    std::filesystem::path caminhoHora_;
    std::filesystem::path arquivoHora_;
    int fdHora_ = -1;
    // When the open file was last found at its path; a line this long after looks again.
    static constexpr std::chrono::seconds kReverCaminho{1};
    LocalTime caminhoVistoEm_{};
    std::atomic<bool> integrandoVendas_{false};
    std::function<void(const std::string&)> janelaVendas_;
};

}  // namespace talvery::service
