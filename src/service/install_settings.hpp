// The installation's secrets (the database password seed and key, the fallback password, ...):
// a key=value file of root's that only root and the service's group may read, shared by the
// service and the configurator.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.hpp"
#include "service/conta_servico.hpp"
#include "service/paths.hpp"

namespace talvery::service {

inline constexpr std::string_view kInstallSettingsFileName = "instalacao.conf";

// The keys the local-database connect reads.
inline constexpr std::string_view kDbPasswordSeedKey = "db_password_seed";
inline constexpr std::string_view kDbPasswordKeyKey = "db_password_key";
inline constexpr std::string_view kDbFallbackPasswordKey = "db_fallback_password";

// The file is missing, unreadable, open to other users, malformed, or lacks a key. The message
// names the file and the key, never a value.
class InstallSettingsError : public Error {
  public:
    using Error::Error;
};

// One line per setting: "key=value", the key trimmed, the value taken as written up to the end
// of the line. Blank lines and lines starting with "#" are comments. The first line of a key
// wins. Values are never logged and the type deliberately has no printing operator.
class InstallSettings {
  public:
    InstallSettings() = default;

    // conf()/instalacao.conf.
    static std::filesystem::path defaultFile(const Paths& paths);

    // Reads the file only when it is held as lerArquivoSegredo demands: root's, 0600, or 0640
    // with the service's group (that of `contaServico`). Root runs programs whose folder
    // it names (pg_bin_dir), so the account may neither own nor loosen it. Anything else is
    // refused, like ssh does with a private key.
    static InstallSettings load(const std::filesystem::path& file,
                                std::string_view contaServico = kContaServico);

    // Writes the file anew, created 0600 whatever the umask, through a temporary file in the
    // same folder renamed over the old one.
    void save(const std::filesystem::path& file) const;

    std::optional<std::string> find(std::string_view key) const;
    // As find, but a missing key throws InstallSettingsError naming the key.
    std::string require(std::string_view key) const;
    // Replaces the first line of `key` or adds one; a key or value holding a line break, or a
    // key holding "=" or starting with "#", throws InstallSettingsError.
    void set(std::string_view key, std::string_view value);

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::filesystem::path source_;
};

// What deriving and falling back on the password of the role postgres needs.
struct DatabasePasswordSettings {
    std::string seed;              // 30 letters and digits the derived password is made from
    std::string key;               // the 99-letter text mixed into it
    std::string fallbackPassword;  // tried when the derived password is refused
};

// The three keys above; each must be present (the key text may be empty).
DatabasePasswordSettings databasePasswordSettings(const InstallSettings& settings);

}  // namespace talvery::service
