// Reading and writing the owner-only installation settings file.
#include "service/install_settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>

#include "core/text.hpp"

namespace talvery::service {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnlyMode = 0600;
constexpr mode_t kGroupAndOthers = 0077;
constexpr char kCommentMark = '#';
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kTempSuffixDigits = 8;

// Closes the descriptor when it leaves scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const noexcept { return fd_; }
    // Closes now and reports whether the close succeeded (the last chance to see a write error).
    bool close() noexcept {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw InstallSettingsError("Configuração da instalação " + file.string() + ": " + what);
}

std::string systemError() { return std::strerror(errno); }

std::string octal(mode_t mode) {
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04o", static_cast<unsigned>(mode & 07777));
    return buffer.data();
}

bool validKey(std::string_view key) {
    return !key.empty() && key.front() != kCommentMark && key == text::trim(key) &&
           key.find_first_of("=\r\n") == std::string_view::npos;
}

bool validValue(std::string_view value) {
    return value.find_first_of("\r\n") == std::string_view::npos;
}

void writeAll(int fd, const std::string& data, const fs::path& file) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(file, "não foi possível gravar: " + systemError());
        }
        done += static_cast<std::size_t>(n);
    }
}

std::string randomSuffix() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string suffix;
    for (std::size_t i = 0; i < kTempSuffixDigits; ++i) suffix.push_back('0' + digit(device));
    return suffix;
}

}  // namespace

fs::path InstallSettings::defaultFile(const Paths& paths) {
    return paths.conf() / kInstallSettingsFileName;
}

InstallSettings InstallSettings::load(const fs::path& file) {
    // The checks run on the opened file, so a file swapped in between cannot slip through.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) fail(file, "não foi possível abrir: " + systemError());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail(file, "não foi possível ler: " + systemError());
    if (!S_ISREG(info.st_mode)) fail(file, "não é um arquivo comum");
    if ((info.st_mode & kGroupAndOthers) != 0) {
        fail(file, "permissões " + octal(info.st_mode) +
                       " dão acesso a outros usuários; devem ser 0600 (chmod 600)");
    }
    std::string contents;
    std::array<char, kReadChunk> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(file, "não foi possível ler: " + systemError());
        }
        if (n == 0) break;
        contents.append(buffer.data(), static_cast<std::size_t>(n));
    }

    InstallSettings settings;
    settings.source_ = file;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < contents.size()) {
        auto end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string_view line(contents.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (text::trim(line).empty() || text::trim(line).front() == kCommentMark) continue;
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            fail(file, "linha " + std::to_string(lineNumber) + " sem \"=\"");
        }
        const std::string key(text::trim(line.substr(0, equals)));
        if (key.empty()) fail(file, "linha " + std::to_string(lineNumber) + " sem chave");
        if (settings.find(key)) continue;
        settings.entries_.emplace_back(key, std::string(line.substr(equals + 1)));
    }
    return settings;
}

void InstallSettings::save(const fs::path& file) const {
    std::string contents;
    for (const auto& [key, value] : entries_) contents += key + "=" + value + "\n";

    const fs::path temp = file.string() + ".tmp" + randomSuffix();
    FileDescriptor fd(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kOwnerOnlyMode));
    if (fd.get() < 0) fail(file, "não foi possível criar: " + systemError());
    try {
        // The umask may have taken bits away, never added them; set the mode exactly.
        if (::fchmod(fd.get(), kOwnerOnlyMode) != 0) {
            fail(file, "não foi possível ajustar as permissões: " + systemError());
        }
        writeAll(fd.get(), contents, file);
        if (::fsync(fd.get()) != 0) fail(file, "não foi possível gravar: " + systemError());
        if (!fd.close()) fail(file, "não foi possível gravar: " + systemError());
        std::error_code error;
        fs::rename(temp, file, error);
        if (error) fail(file, "não foi possível substituir: " + error.message());
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

std::optional<std::string> InstallSettings::find(std::string_view key) const {
    for (const auto& [k, value] : entries_) {
        if (k == key) return value;
    }
    return std::nullopt;
}

std::string InstallSettings::require(std::string_view key) const {
    if (auto value = find(key)) return *value;
    fail(source_, "falta a chave \"" + std::string(key) + "\"");
}

void InstallSettings::set(std::string_view key, std::string_view value) {
    if (!validKey(key) || !validValue(value)) {
        fail(source_, "chave ou valor inválido para \"" + std::string(key) + "\"");
    }
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::string(value));
}

DatabasePasswordSettings databasePasswordSettings(const InstallSettings& settings) {
    return {settings.require(kDbPasswordSeedKey), settings.require(kDbPasswordKeyKey),
            settings.require(kDbFallbackPasswordKey)};
}

}  // namespace talvery::service
