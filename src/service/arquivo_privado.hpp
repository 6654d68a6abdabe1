// Files only their owner, or root and the service's group, read (settings that hold secrets,
// the service's own state): written whole or not at all, read only when held safely.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "service/conta_servico.hpp"

namespace talvery::service {

// Closes the descriptor when it leaves scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) noexcept : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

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

// Writes `texto` as the whole of `arquivo`, mode 0600 whatever the umask, through a new file in
// the same folder that is synced and renamed over the old one, so a reader sees the old text or
// the new, never a mix. The file belongs to the writing process's user. Throws talvery::Error
// naming the file.
void gravarArquivoPrivado(const std::filesystem::path& arquivo, std::string_view texto);

// As gravarArquivoPrivado, with `modo` and, when given, the group `grupo`. The new file is
// created, never opened through a link, and a link at `arquivo` is replaced, not followed.
void gravarArquivo(const std::filesystem::path& arquivo, std::string_view texto, mode_t modo,
                   std::optional<gid_t> grupo = std::nullopt);

// A file holding the installation's secrets is not held as lerArquivoSegredo demands.
class ArquivoSegredoRecusado : public Error {
  public:
    using Error::Error;
};

// The whole of a file holding the installation's secrets, read only when the service's account
// cannot change or loosen it: a regular file (not a link) that belongs to root and gives nothing
// to others, readable by root alone (0600) or also by the service's group (0640 root:`conta`, or
// the group a reader other than root runs with). A reader other than root may also read a 0600
// file of its own in a folder of its own (a test's root, the local demo). Throws
// ArquivoSegredoRecusado with the reason (never a value of the file).
std::string lerArquivoSegredo(const std::filesystem::path& arquivo, std::string_view conta);

// The whole of the regular file at `arquivo`, opened without following a link or waiting on a
// pipe; nothing when it is no regular file or cannot be read. Root reads so what the service's
// account writes.
std::optional<std::string> lerArquivoComum(const std::filesystem::path& arquivo);

// Gives a file root's process already holds as lerArquivoSegredo demands to that process's user
// and the group `grupo`, mode 0640, through the opened file: a link is refused, not followed.
// Throws talvery::Error naming the file.
void entregarLeituraAoGrupo(const std::filesystem::path& arquivo, gid_t grupo);

}  // namespace talvery::service
