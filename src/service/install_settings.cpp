// Reading and writing the owner-only installation settings file.
#include "service/install_settings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "core/text.hpp"
#include "service/arquivo_privado.hpp"

namespace talvery::service {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kGroupAndOthers = 0077;
constexpr uid_t kRootUid = 0;
constexpr char kCommentMark = '#';
constexpr std::size_t kReadChunk = 4096;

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

// Whose file the settings may be: root's, the reading process's own, or the service account's
// (the service runs as it; root reads the same file in the configurator).
bool donoAceito(uid_t dono, std::string_view contaServico) {
    if (dono == kRootUid || dono == ::geteuid()) return true;
    const std::optional<IdsConta> conta = idsUsuario(contaServico);
    return conta && conta->uid == dono;
}

}  // namespace

fs::path InstallSettings::defaultFile(const Paths& paths) {
    return paths.conf() / kInstallSettingsFileName;
}

InstallSettings InstallSettings::load(const fs::path& file, std::string_view contaServico) {
    // The checks run on the opened file, so a file swapped in between cannot slip through.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0) fail(file, "não foi possível abrir: " + systemError());
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail(file, "não foi possível ler: " + systemError());
    if (!S_ISREG(info.st_mode)) fail(file, "não é um arquivo comum");
    if (!donoAceito(info.st_uid, contaServico)) {
        fail(file, "pertence ao usuário " + std::to_string(info.st_uid) +
                       "; deve pertencer a root ou a " + std::string(contaServico) + " (chown)");
    }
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
    try {
        gravarArquivoPrivado(file, contents);
    } catch (const Error& e) {
        throw InstallSettingsError("Configuração da instalação: " + std::string(e.what()));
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
