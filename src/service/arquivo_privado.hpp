// Files only their owner reads (settings that hold secrets, the service's own state), written
// whole or not at all.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string_view>

namespace talvery::service {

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

// Writes `texto` as the whole of `arquivo`, mode 0600 whatever the umask, through a new file in
// the same folder that is synced and renamed over the old one, so a reader sees the old text or
// the new, never a mix. The file belongs to the writing process's user. Throws talvery::Error
// naming the file.
void gravarArquivoPrivado(const std::filesystem::path& arquivo, std::string_view texto);

}  // namespace talvery::service
