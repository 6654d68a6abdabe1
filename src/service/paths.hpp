// Where the service keeps its files: each Windows folder of the original installation maps to
// one Linux folder, all below an optional root prefix that tests and the local demo set.
#pragma once

#include <filesystem>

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
    // C:\TALVERY\TMP: downloads and temporary files.
    std::filesystem::path tmp() const;
    // C:\Talvery\instala: the clean-database backup and its restore script.
    std::filesystem::path instala() const;
    // C:\TALVERY\WEB: the program itself.
    std::filesystem::path web() const;

  private:
    std::filesystem::path below(const char* systemFolder) const;

    std::filesystem::path root_;
};

}  // namespace talvery::service
