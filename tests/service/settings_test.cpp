// IP.INI: the defaults when the file, the section or a key is missing, how names and values are
// read, and what an unreadable profile number gives.
#include "service/settings.hpp"

#include <gtest/gtest.h>

#include "service_fixture.hpp"

namespace talvery::service::test {
namespace {

// Checks how the server section of IP.INI becomes a URL, a service type and a profile number. Each
// case gets a harness with its own temporary root, writes the file there or leaves it out, then
// compares the results of the three readers and the log. A second test rewrites the file between
// two reads on one harness.
constexpr const char* kDefaultUrl = "https://nuvem.exemplo/";

struct SettingsCase {
    const char* name;
    // An empty string still creates a file, of no bytes, so it is a different case from
    // std::nullopt.
    std::optional<std::string> file;  // std::nullopt: no IP.INI at all
    std::string url;
    std::string servico;
    int perfil;
};

class SettingsFileTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFileTest, ReadsTheServerSection) {
    const SettingsCase& c = GetParam();
    ServiceHarness h;
    if (c.file) writeFile(h.dmp.paths().conf() / "IP.INI", *c.file);

    EXPECT_EQ(LerUrlServidor(h.dmp.paths(), kDefaultUrl), c.url);
    EXPECT_EQ(LerTipoServico(h.dmp.paths()), c.servico);
    EXPECT_EQ(LerPerfilServidor(h.dmp), c.perfil);
    // Compares the whole log: the three reads together must leave exactly one message, carrying
    // the profile after any fallback, so PERFIL=abc logs 104.
    EXPECT_EQ(h.logMessages(),
              std::vector<std::string>{"Perfil Servidor:" + std::to_string(c.perfil)});
}

// Keys present but empty differ: URL= and SERVICO= give empty strings rather than the defaults,
// while PERFIL= gives 104. A fraction is not cut down either: 10.5 gives 104, not 10. Each name
// becomes part of a test name, so it must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileTest,
    ::testing::Values(
        SettingsCase{"NoFile", std::nullopt, kDefaultUrl, "REMOTO", 104},
        SettingsCase{"EmptyFile", "", kDefaultUrl, "REMOTO", 104},
        SettingsCase{"AllKeys",
                     "[SERVIDOR]\r\nURL=http://127.0.0.1:8080/\r\nSERVICO=LOCAL\r\nPERFIL=7\r\n",
                     "http://127.0.0.1:8080/", "LOCAL", 7},
        SettingsCase{"NamesInAnyCaseAndBlanks",
                     "[ servidor ]\nurl = http://x/ \n  Servico=local\nperfil= 12 \n", "http://x/",
                     "local", 12},
        SettingsCase{"OtherSectionOnly", "[OUTRA]\nURL=http://z/\nPERFIL=9\n", kDefaultUrl,
                     "REMOTO", 104},
        SettingsCase{"KeysOfAnotherSectionIgnored",
                     "[SERVIDOR]\nURL=http://a/\n[OUTRA]\nPERFIL=9\n", "http://a/", "REMOTO", 104},
        SettingsCase{"ProfileNotANumber", "[SERVIDOR]\nPERFIL=abc\n", kDefaultUrl, "REMOTO", 104},
        SettingsCase{"ProfileTooLarge", "[SERVIDOR]\nPERFIL=99999999999\n", kDefaultUrl, "REMOTO",
                     104},
        SettingsCase{"ProfileWithFraction", "[SERVIDOR]\nPERFIL=10.5\n", kDefaultUrl, "REMOTO",
                     104},
        SettingsCase{"EmptyValues", "[SERVIDOR]\nURL=\nSERVICO=\nPERFIL=\n", "", "", 104},
        SettingsCase{"QuotedValue", "[SERVIDOR]\nURL=\"http://q/\"\nSERVICO='LOCAL'\n", "http://q/",
                     "LOCAL", 104},
        SettingsCase{"FirstKeyWins", "[SERVIDOR]\nPERFIL=5\nPERFIL=6\n", kDefaultUrl, "REMOTO", 5},
        SettingsCase{"Utf8Mark", "\xEF\xBB\xBF[SERVIDOR]\nPERFIL=3\n", kDefaultUrl, "REMOTO", 3},
        SettingsCase{"LineWithoutEquals", "[SERVIDOR]\nPERFIL\nURL=http://b/\n", "http://b/",
                     "REMOTO", 104}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, IsReadAnewAtEveryRead) {
    ServiceHarness h;
    const auto file = h.dmp.paths().conf() / "IP.INI";
    writeFile(file, "[SERVIDOR]\nPERFIL=1\n");
    EXPECT_EQ(LerPerfilServidor(h.dmp), 1);
    // Replaces the contents under the same harness; a profile remembered from the first read would
    // come back as 1.
    writeFile(file, "[SERVIDOR]\nPERFIL=2\n");
    EXPECT_EQ(LerPerfilServidor(h.dmp), 2);
}

}  // namespace
}  // namespace talvery::service::test
