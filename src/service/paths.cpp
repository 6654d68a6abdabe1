// The Linux folders of the service below the root prefix.
#include "service/paths.hpp"

#include <utility>

namespace talvery::service {

namespace {
constexpr const char* kConfFolder = "etc/talvery";
constexpr const char* kLogFolder = "var/log/talvery";
constexpr const char* kStateFolder = "var/lib/talvery";
constexpr const char* kTmpFolder = "var/lib/talvery/tmp";
constexpr const char* kInstalaFolder = "var/lib/talvery-instala";
constexpr const char* kConfiguradorLogFolder = "var/log/talvery-configurador";
constexpr const char* kProgramFolder = "opt/talvery";
}  // namespace

Paths::Paths(std::filesystem::path rootPrefix) : root_(std::move(rootPrefix)) {}

std::filesystem::path Paths::below(const char* systemFolder) const {
    // The folders are relative so that "/" / "etc" does not drop the prefix.
    return (root_.empty() ? std::filesystem::path("/") : root_) / systemFolder;
}

std::filesystem::path Paths::conf() const { return below(kConfFolder); }
std::filesystem::path Paths::log() const { return below(kLogFolder); }
std::filesystem::path Paths::estado() const { return below(kStateFolder); }
std::filesystem::path Paths::tmp() const { return below(kTmpFolder); }
std::filesystem::path Paths::instala() const { return below(kInstalaFolder); }
std::filesystem::path Paths::web() const { return below(kProgramFolder); }
std::filesystem::path Paths::logConfigurador() const { return below(kConfiguradorLogFolder); }

std::vector<std::filesystem::path> Paths::pastasGravaveis() const {
    return {web(), estado(), log()};
}

void criarPastaPrivada(const std::filesystem::path& pasta) {
    namespace fs = std::filesystem;
    if (fs::is_directory(pasta)) return;
    fs::create_directories(pasta.parent_path());
    // create_directory applies the umask; the mode is set exactly afterwards.
    if (fs::create_directory(pasta)) fs::permissions(pasta, fs::perms::owner_all);
}

}  // namespace talvery::service
