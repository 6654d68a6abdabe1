// The owner-only file writer, and the reading of files that hold the installation's secrets.
#include "service/arquivo_privado.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <system_error>

namespace talvery::service {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnlyMode = 0600;
// Root reads and writes, the service's group reads.
constexpr mode_t kGroupReadMode = 0640;
constexpr mode_t kPermissionBits = 07777;
constexpr uid_t kRootUid = 0;
constexpr std::size_t kTempSuffixDigits = 8;
constexpr std::size_t kReadChunk = 4096;

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw Error("Não foi possível gravar " + file.string() + ": " + what);
}

std::string randomSuffix() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 9);
    std::string suffix;
    for (std::size_t i = 0; i < kTempSuffixDigits; ++i) suffix.push_back('0' + digit(device));
    return suffix;
}

void writeAll(int fd, std::string_view data, const fs::path& file) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(file, std::strerror(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

std::string octal(mode_t mode) {
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04o", static_cast<unsigned>(mode & 07777));
    return buffer.data();
}

[[noreturn]] void recusar(const std::string& motivo) { throw ArquivoSegredoRecusado(motivo); }

// Whether the folder holding `arquivo` belongs to `uid`.
bool pastaDe(const fs::path& arquivo, uid_t uid) {
    struct stat pasta {};
    return ::stat(arquivo.parent_path().c_str(), &pasta) == 0 && pasta.st_uid == uid;
}

// Why a file of this owner, group and mode may not hold the secrets, or nothing when it may.
std::optional<std::string> motivoRecusa(const fs::path& arquivo, const struct stat& info,
                                        std::string_view conta) {
    const uid_t leitor = ::geteuid();
    const std::optional<gid_t> grupo = idGrupo(conta);
    const std::string c(conta.empty() ? kContaServico : conta);
    const mode_t perm = info.st_mode & kPermissionBits;
    const bool deRoot = info.st_uid == kRootUid;
    // Root takes paths of programs it runs from these files: no other user may own them. Only
    // in a folder of its own (a test's root, the local demo) may a reader keep its own file:
    // whoever owns the folder can replace the file anyway.
    if (!deRoot && (info.st_uid != leitor || !pastaDe(arquivo, leitor))) {
        return "pertence ao usuário " + std::to_string(info.st_uid) +
               "; deve pertencer a root (chown root:" + c + ")";
    }
    if ((perm & ~kOwnerOnlyMode) == 0) return std::nullopt;
    if (deRoot && (perm & ~kGroupReadMode) == 0) {
        // The service's group: the account's, or the group the service runs with.
        if ((grupo && info.st_gid == *grupo) ||
            (leitor != kRootUid && info.st_gid == ::getegid())) {
            return std::nullopt;
        }
        return "permissões " + octal(perm) + " dão leitura ao grupo " +
               std::to_string(info.st_gid) + ", que não é o do serviço " + c + " (chown root:" + c +
               ", ou chmod 600)";
    }
    return "permissões " + octal(perm) + " dão acesso a outros usuários; devem ser 0600, ou 0640 " +
           "com o grupo " + c + " (chmod 600, ou chown root:" + c + " e chmod 640)";
}

// The file at `arquivo` itself, opened for reading without following a link or waiting on a
// pipe, and its status.
FileDescriptor abrirArquivoComum(const fs::path& arquivo, struct stat& info) {
    FileDescriptor fd(::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ELOOP) recusar("é um link; deve ser um arquivo comum");
        recusar(std::string("não foi possível abrir: ") + std::strerror(errno));
    }
    if (::fstat(fd.get(), &info) != 0) {
        recusar(std::string("não foi possível ler: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) recusar("não é um arquivo comum");
    return fd;
}

// Everything left to read from `fd`; false when a read failed.
bool lerTudo(int fd, std::string& contents) {
    std::array<char, kReadChunk> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        contents.append(buffer.data(), static_cast<std::size_t>(n));
    }
}

}  // namespace

void gravarArquivo(const fs::path& arquivo, std::string_view texto, mode_t modo,
                   std::optional<gid_t> grupo) {
    const fs::path temp = arquivo.string() + ".tmp" + randomSuffix();
    FileDescriptor fd(
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kOwnerOnlyMode));
    if (fd.get() < 0) fail(arquivo, std::strerror(errno));
    try {
        if (grupo && ::fchown(fd.get(), static_cast<uid_t>(-1), *grupo) != 0) {
            fail(arquivo, std::strerror(errno));
        }
        // The umask may have taken bits away, never added them; set the mode exactly.
        if (::fchmod(fd.get(), modo) != 0) fail(arquivo, std::strerror(errno));
        writeAll(fd.get(), texto, arquivo);
        if (::fsync(fd.get()) != 0) fail(arquivo, std::strerror(errno));
        if (!fd.close()) fail(arquivo, std::strerror(errno));
        std::error_code error;
        fs::rename(temp, arquivo, error);
        if (error) fail(arquivo, error.message());
    } catch (...) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

void gravarArquivoPrivado(const fs::path& arquivo, std::string_view texto) {
    gravarArquivo(arquivo, texto, kOwnerOnlyMode);
}

std::string lerArquivoSegredo(const fs::path& arquivo, std::string_view conta) {
    // The checks run on the opened file, so a file swapped in between cannot slip through.
    struct stat info {};
    const FileDescriptor fd = abrirArquivoComum(arquivo, info);
    if (const std::optional<std::string> motivo = motivoRecusa(arquivo, info, conta)) {
        recusar(*motivo);
    }
    std::string contents;
    if (!lerTudo(fd.get(), contents)) {
        recusar(std::string("não foi possível ler: ") + std::strerror(errno));
    }
    return contents;
}

std::optional<std::string> lerArquivoComum(const fs::path& arquivo) {
    try {
        struct stat info {};
        const FileDescriptor fd = abrirArquivoComum(arquivo, info);
        std::string contents;
        if (!lerTudo(fd.get(), contents)) return std::nullopt;
        return contents;
    } catch (const ArquivoSegredoRecusado&) {
        return std::nullopt;
    }
}

void entregarLeituraAoGrupo(const fs::path& arquivo, gid_t grupo) {
    struct stat info {};
    try {
        const FileDescriptor fd = abrirArquivoComum(arquivo, info);
        // A second name would carry the change to a file outside this folder.
        if (info.st_nlink != 1) recusar("tem mais de um nome");
        if (::fchown(fd.get(), ::geteuid(), grupo) != 0 ||
            ::fchmod(fd.get(), kGroupReadMode) != 0) {
            recusar(std::strerror(errno));
        }
    } catch (const ArquivoSegredoRecusado& e) {
        throw Error("Não foi possível entregar " + arquivo.string() +
                    " ao grupo do serviço: " + e.what());
    }
}

}  // namespace talvery::service
