// Each Windows folder maps to its Linux folder below the optional root prefix.
#include "service/paths.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace talvery::service {
namespace {

struct PathCase {
    const char* prefix;
    std::function<std::filesystem::path(const Paths&)> folder;
    const char* expected;
};

TEST(Paths, WindowsFoldersMapBelowTheRootPrefix) {
    const PathCase cases[] = {
        {"", &Paths::conf, "/etc/talvery"},
        {"", &Paths::log, "/var/log/talvery"},
        {"", &Paths::tmp, "/var/lib/talvery/tmp"},
        {"", &Paths::instala, "/var/lib/talvery/instala"},
        {"", &Paths::web, "/opt/talvery"},
        {"/tmp/demo", &Paths::conf, "/tmp/demo/etc/talvery"},
        {"/tmp/demo", &Paths::log, "/tmp/demo/var/log/talvery"},
        {"/tmp/demo/", &Paths::web, "/tmp/demo/opt/talvery"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.folder(Paths(c.prefix)), std::filesystem::path(c.expected)) << c.expected;
    }
}

}  // namespace
}  // namespace talvery::service
