// Writing log lines (the hour's file kept open, one write per line) and the old-folder cleanup.
#include "service/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "core/credentials.hpp"
#include "service/credentials.hpp"

namespace talvery::service {

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

constexpr int kKeptDaysBeforeToday = 30;
constexpr mode_t kLogFileMode = 0640;
constexpr std::size_t kStampLength = 32;
constexpr const char* kLineEnd = "\r\n";

struct Civil {
    int year;
    unsigned month;
    unsigned day;
    long hour;
    long minute;
    long second;
    long millisecond;
};

Civil civil(LocalTime when) {
    const auto day = floor<days>(when);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> time{when - day};
    return {int(ymd.year()),          unsigned(ymd.month()),  unsigned(ymd.day()),
            time.hours().count(),     time.minutes().count(), time.seconds().count(),
            time.subseconds().count()};
}

std::string twoDigits(unsigned value) {
    std::array<char, 4> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%02u", value);
    return buffer.data();
}

// A path without "." / ".." parts and without a trailing separator, for exact comparison.
std::string comparable(const fs::path& path) {
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

void cleanFolder(const Log& log, const fs::path& folder, std::string_view name) noexcept {
    try {
        if (!log.DentroPeriodoLog(folder, name)) return;
        std::error_code ec;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            entries.push_back(*it);
        }
        for (const auto& entry : entries) {
            // A link is removed itself, never followed out of the log folder.
            if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
                cleanFolder(log, entry.path(), name);
            } else {
                fs::remove(entry.path(), ec);
            }
        }
        fs::remove(folder, ec);  // fails harmlessly while something is left in it
    } catch (...) {
        // Cleanup is best effort; the next run tries again.
    }
}

// `value` in at least `width` digits, zeros in front; every log line stamps seven of them.
void appendPadded(std::string& out, long value, int width) {
    std::array<char, kStampLength> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto length = static_cast<int>(end - digits.data());
    if (value >= 0 && length < width) out.append(static_cast<std::size_t>(width - length), '0');
    out.append(digits.data(), end);
}

}  // namespace

std::string logLine(LocalTime when, std::string_view message) {
    const Civil c = civil(when);
    // "%d-%02u-%02u %02ld:%02ld:%02ld.%03ld ": each field with its width and what follows it.
    const std::array<std::pair<long, int>, 7> fields = {{{c.year, 1},
                                                         {c.month, 2},
                                                         {c.day, 2},
                                                         {c.hour, 2},
                                                         {c.minute, 2},
                                                         {c.second, 2},
                                                         {c.millisecond, 3}}};
    constexpr std::string_view kAfter = "-- ::. ";
    std::string line;
    line.reserve(kStampLength + message.size() + std::string_view(kLineEnd).size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
        appendPadded(line, fields[k].first, fields[k].second);
        line += kAfter[k];
    }
    line.append(message);
    line.append(kLineEnd);
    return line;
}

std::string hourlyFileName(LocalTime when) {
    const Civil c = civil(when);
    return "LogVintoraWeb" + std::to_string(c.year) + std::to_string(c.month) +
           std::to_string(c.day) + std::to_string(c.hour) + ".txt";
}

fs::path dayFolder(const fs::path& root, LocalTime when) {
    const Civil c = civil(when);
    std::array<char, 8> year{};
    std::snprintf(year.data(), year.size(), "%04d", c.year);
    return root / year.data() / twoDigits(c.month) / twoDigits(c.day);
}

Log::Log(Paths paths, LocalClock clock, DonoLog dono)
    : clock_(std::move(clock)),
      pasta_(dono == DonoLog::configurador ? paths.logConfigurador() : paths.log()),
      raiz_(pasta_ / kLogName) {}

Log::~Log() { fecharHora(); }

fs::path Log::root() const { return raiz_; }

fs::path Log::NomeArquivoLog() const {
    const LocalTime when = clock_();
    return dayFolder(root(), when) / hourlyFileName(when);
}

namespace {

// One write per line: other processes appending to the same file cannot split it.
void writeLine(int fd, const std::string& line) noexcept {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

int openForAppend(const fs::path& file) noexcept {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kLogFileMode);
}

}  // namespace

void Log::append(const fs::path& file, const std::string& line) noexcept {
    const int fd = openForAppend(file);
    if (fd < 0) return;
    writeLine(fd, line);
    ::close(fd);
}

void Log::fecharHora() noexcept {
    if (fdHora_ >= 0) ::close(fdHora_);
    fdHora_ = -1;
    arquivoHora_.clear();
}

int Log::abrirHora(const fs::path& folder, const fs::path& file, LocalTime when) noexcept {
    if (fdHora_ >= 0 && file.native() == arquivoHora_.native()) {
        // A file deleted while open (by hand, by a cleanup) would swallow the lines that
        // follow: the open file tells at once, without walking the path. A file moved away
        // still has its link; the path is looked up again after a second of the log's clock
        // (the lines meanwhile go on in the moved file), not for every line.
        struct stat aberto {};
        if (::fstat(fdHora_, &aberto) == 0 && aberto.st_nlink > 0) {
            if (when >= caminhoVistoEm_ && when - caminhoVistoEm_ < kReverCaminho) return fdHora_;
            struct stat atual {};
            if (::stat(file.c_str(), &atual) == 0 && atual.st_ino == aberto.st_ino &&
                atual.st_dev == aberto.st_dev) {
                caminhoVistoEm_ = when;
                return fdHora_;
            }
        }
    }
    fecharHora();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return -1;
    fdHora_ = openForAppend(file);
    if (fdHora_ >= 0) {
        arquivoHora_ = file;
        caminhoVistoEm_ = when;
    }
    return fdHora_;
}

void Log::logRetorno(std::string_view txt) noexcept {
    try {
        // Nearly every line goes into the file as it came, copied once, into the line itself.
        std::string masked;
        std::string_view message = txt;
        if (credentials::mayChangeForLog(txt)) {
            masked = MascararCredenciais(txt);
            message = masked;
        }
        std::lock_guard lock(mutex_);
        const LocalTime when = clock_();
        const auto hora = floor<hours>(when);
        if (hora != horaCaminhos_ || pastaHora_.empty()) {
            pastaHora_ = dayFolder(raiz_, when);
            caminhoHora_ = pastaHora_ / hourlyFileName(when);
            horaCaminhos_ = hora;
        }
        const int fd = abrirHora(pastaHora_, caminhoHora_, when);
        if (fd < 0) return;
        writeLine(fd, logLine(when, message));
    } catch (...) {
        // The log never fails its caller; the line is lost.
    }
}

void Log::LogIntegracaoVendas(std::string_view txt) noexcept {
    if (!integrandoVendas_) return;
    try {
        const std::string message = MascararCredenciais(txt);
        std::lock_guard lock(mutex_);
        const std::string line = logLine(clock_(), message);
        std::error_code ec;
        fs::create_directories(root(), ec);
        if (!ec) append(root() / kVendasFileName, line);
        if (janelaVendas_)
            janelaVendas_(line.substr(0, line.size() - std::string_view(kLineEnd).size()));
    } catch (...) {
        // Never raises, like the hourly log.
    }
}

void Log::setJanelaVendas(std::function<void(const std::string&)> showLine) {
    std::lock_guard lock(mutex_);
    janelaVendas_ = std::move(showLine);
}

bool Log::DentroPeriodoLog(const fs::path& path, std::string_view name) const {
    const std::string candidate = comparable(path);
    const auto today = floor<days>(clock_());
    for (int i = 0; i <= kKeptDaysBeforeToday; ++i) {
        const LocalTime day{today - days{i}};
        if (candidate == comparable(dayFolder(pasta_ / name, day))) return false;
    }
    return true;
}

void Log::LimparLogsAntigos(const fs::path& folder, std::string_view name) const {
    cleanFolder(*this, folder, name);
}

}  // namespace talvery::service
