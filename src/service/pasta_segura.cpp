// Folder handles: mkdirat/openat with O_NOFOLLOW, and the hand-over walk over them.
#include "service/pasta_segura.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace talvery::service {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnlyFolder = 0700;
constexpr mode_t kPermissionBits = 07777;

[[noreturn]] void fail(const fs::path& pasta, const std::string& what) {
    throw Error("Não foi possível preparar a pasta " + pasta.string() + ": " + what);
}

std::string systemError() { return std::strerror(errno); }

// The names in the opened folder, "." and ".." left out.
std::vector<std::string> nomes(int pasta, const fs::path& caminho) {
    const int copia = ::fcntl(pasta, F_DUPFD_CLOEXEC, 0);
    if (copia < 0) fail(caminho, systemError());
    DIR* dir = ::fdopendir(copia);
    if (dir == nullptr) {
        const std::string erro = systemError();
        ::close(copia);
        fail(caminho, erro);
    }
    ::rewinddir(dir);
    std::vector<std::string> out;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view nome(e->d_name);
        if (nome != "." && nome != "..") out.emplace_back(nome);
    }
    ::closedir(dir);
    return out;
}

}  // namespace

FileDescriptor abrirSubpasta(int pai, const fs::path& caminhoPai, std::string_view nome,
                             mode_t modoNova) {
    const std::string n(nome);
    const fs::path caminho = caminhoPai / n;
    const bool criada = ::mkdirat(pai, n.c_str(), modoNova) == 0;
    if (!criada && errno != EEXIST) fail(caminho, systemError());
    FileDescriptor fd(::openat(pai, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            fail(caminho, "não é uma pasta (um link não é seguido)");
        fail(caminho, systemError());
    }
    // mkdirat applies the umask; the mode of a new folder is set exactly.
    if (criada && ::fchmod(fd.get(), modoNova) != 0) fail(caminho, systemError());
    return fd;
}

FileDescriptor abrirPasta(const fs::path& pasta, mode_t modoNova) {
    const fs::path pai = pasta.parent_path();
    std::error_code erro;
    fs::create_directories(pai, erro);
    if (erro) fail(pasta, erro.message());
    const FileDescriptor fdPai(::open(pai.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fdPai.get() < 0) fail(pai, systemError());
    return abrirSubpasta(fdPai.get(), pai, pasta.filename().string(), modoNova);
}

FileDescriptor abrirPastaPropria(const fs::path& pasta) {
    FileDescriptor fd = abrirPasta(pasta, kOwnerOnlyFolder);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail(pasta, systemError());
    if (info.st_uid != ::geteuid()) {
        fail(pasta, "pertence ao usuário " + std::to_string(info.st_uid));
    }
    if ((info.st_mode & kPermissionBits) != kOwnerOnlyFolder &&
        ::fchmod(fd.get(), kOwnerOnlyFolder) != 0) {
        fail(pasta, systemError());
    }
    return fd;
}

void entregarArvore(int pasta, const fs::path& caminho, IdsConta ids) {
    if (::fchown(pasta, ids.uid, ids.gid) != 0) fail(caminho, systemError());
    for (const std::string& nome : nomes(pasta, caminho)) {
        const fs::path entrada = caminho / nome;
        // The entry itself, whatever it is; a link is opened as the link.
        const FileDescriptor alvo(::openat(pasta, nome.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (alvo.get() < 0) {
            if (errno == ENOENT) continue;  // removed meanwhile
            fail(entrada, systemError());
        }
        struct stat info {};
        if (::fstat(alvo.get(), &info) != 0) fail(entrada, systemError());
        if (S_ISDIR(info.st_mode)) {
            const FileDescriptor sub(
                ::openat(pasta, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.get() < 0) fail(entrada, systemError());
            entregarArvore(sub.get(), entrada, ids);
        } else if (S_ISREG(info.st_mode) && info.st_nlink == 1) {
            if (::fchownat(alvo.get(), "", ids.uid, ids.gid, AT_EMPTY_PATH) != 0) {
                fail(entrada, systemError());
            }
        }
    }
}

}  // namespace talvery::service
