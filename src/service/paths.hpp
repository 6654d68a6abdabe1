// Where the service keeps its files: each Windows folder of the original installation maps to
// one Linux folder, all below an optional root prefix that tests and the local demo set.
#pragma once

#include <filesystem>
#include <vector>

namespace talvery::service {

class Paths {
  public:
    // An empty prefix means the real system folders (/etc/talvery, ...).
    explicit Paths(std::filesystem::path rootPrefix = {});

    const std::filesystem::path& rootPrefix() const noexcept { return root_; }

    // C:\TALVERY\CONF: the connection list and the settings file.
    std::filesystem::path conf() const;
    // C:\TALVERY\LOG: the log folders.
    std::filesystem::path log() const;
    // The service's own state: the last version list the cloud sent, below it tmp(). Only the
    // service's user reads it.
    std::filesystem::path estado() const;
    // C:\TALVERY\TMP: downloads and temporary files.
    std::filesystem::path tmp() const;
    // C:\Talvery\instala: the clean-database backup the configurator restores, as root. It
    // belongs to root alone and lies outside every folder the service's account may write.
    std::filesystem::path instala() const;
    // C:\TALVERY\WEB: the program itself.
    std::filesystem::path web() const;
    // The configurator's own log, beside the service's: the configurator runs as root and so
    // never writes in the log folder the service's account owns.
    std::filesystem::path logConfigurador() const;

    // The folders the running service writes to, and nothing else: its program folder (the
    // self-update replaces the executable there), its state and its logs.
    std::vector<std::filesystem::path> pastasGravaveis() const;

  private:
    std::filesystem::path below(const char* systemFolder) const;

    std::filesystem::path root_;
};

// Creates `pasta` with mode 0700 whatever the umask (missing parents as create_directories
// makes them); a folder that already exists keeps its mode. Throws
// std::filesystem::filesystem_error on failure.
void criarPastaPrivada(const std::filesystem::path& pasta);

}  // namespace talvery::service
