// Each Windows folder maps to its Linux folder below the optional root prefix; the service's
// private folders are made 0700 whatever the umask.
#include "service/paths.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "service_fixture.hpp"

namespace talvery::service {
namespace {

struct PathCase {
    const char* prefix;
    // Holds a pointer to a member function of Paths; std::function calls it on the object passed
    // as its argument, so one table covers all the getters.
    std::function<std::filesystem::path(const Paths&)> folder;
    const char* expected;
};

TEST(Paths, WindowsFoldersMapBelowTheRootPrefix) {
    // An empty prefix gives the real system paths, and a prefix with or without a final slash
    // gives the same result.
    const PathCase cases[] = {
        {"", &Paths::conf, "/etc/talvery"},
        {"", &Paths::log, "/var/log/talvery"},
        {"", &Paths::estado, "/var/lib/talvery"},
        {"", &Paths::tmp, "/var/lib/talvery/tmp"},
        {"", &Paths::instala, "/var/lib/talvery-instala"},
        {"", &Paths::logConfigurador, "/var/log/talvery-configurador"},
        {"", &Paths::web, "/opt/talvery"},
        {"/tmp/demo", &Paths::conf, "/tmp/demo/etc/talvery"},
        {"/tmp/demo", &Paths::log, "/tmp/demo/var/log/talvery"},
        {"/tmp/demo/", &Paths::web, "/tmp/demo/opt/talvery"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.folder(Paths(c.prefix)), std::filesystem::path(c.expected)) << c.expected;
    }
}

TEST(Paths, TheServiceWritesToItsProgramStateAndLogFoldersOnly) {
    const Paths p("/tmp/demo");
    // The order counts in this comparison. The configuration, installer and configurator log
    // folders are not in the list.
    EXPECT_EQ(p.pastasGravaveis(), (std::vector<std::filesystem::path>{
                                       "/tmp/demo/opt/talvery", "/tmp/demo/var/lib/talvery",
                                       "/tmp/demo/var/log/talvery"}));
}

TEST(Paths, APrivateFolderIsMadeForItsOwnerOnlyAndAnExistingOneIsLeftAlone) {
    namespace fs = std::filesystem;
    const test::TempRoot root;
    const Paths p(root.path());
    // With the mask at zero nothing is filtered out, so the 0700 found below can only come from
    // the function itself. The mask belongs to the whole process, hence it is put back right after
    // the call.
    const mode_t antes = ::umask(0);
    criarPastaPrivada(p.tmp());
    ::umask(antes);
    EXPECT_EQ(fs::status(p.tmp()).permissions(), fs::perms::owner_all);

    fs::create_directories(p.log());
    // Sets 0750, which differs from the private mode, so a change made to the existing folder
    // would be seen.
    fs::permissions(p.log(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    criarPastaPrivada(p.log());
    EXPECT_EQ(fs::status(p.log()).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

}  // namespace
}  // namespace talvery::service
