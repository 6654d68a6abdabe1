// Published versions ordered by their dotted numbers, not as texts.
#include "service/update/version.hpp"

#include <gtest/gtest.h>

#include "service/update/self_update.hpp"
#include "support/case_name.hpp"

namespace talvery::service {
namespace {

// Ranks version texts and turns install settings into update settings, checking both. A table of
// local and published pairs runs through versaoMaisNova, while compararVersoes is asked directly
// for its three outcomes. The settings tests fill an InstallSettings, pass it to updateSettings
// and look at the addresses, defaults and download limits that come out.
struct VersionCase {
    const char* local;
    const char* publicada;
    bool maisNova;
};

class VersionOrder : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionOrder, NewerOnlyWhenItsNumbersAreGreater) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(versaoMaisNova(c.local, c.publicada), c.maisNova) << c.local << " vs " << c.publicada;
}

// Parts compare as numbers: in the last place 10 beats 4, though as text "10" sorts before "4",
// and 04 equals 4. A missing part counts as zero, so 26.04.6.4.0 is no newer but 26.04.6.4.1 is. A
// published text that is empty or ends in a part that is no number is not taken as newer.
INSTANTIATE_TEST_SUITE_P(
    Pairs, VersionOrder,
    ::testing::Values(
        VersionCase{"26.04.6.4", "26.04.6.4", false}, VersionCase{"26.04.6.4", "26.04.6.5", true},
        VersionCase{"26.04.6.4", "26.04.6.10", true}, VersionCase{"26.04.6.4", "26.04.7.0", true},
        VersionCase{"26.04.6.4", "3.0", false}, VersionCase{"26.04.6.4", "26.04.6.3", false},
        VersionCase{"26.04.6.4", "26.4.6.4", false}, VersionCase{"26.04.6.4", "26.04.6.4.0", false},
        VersionCase{"26.04.6.4", "26.04.6.4.1", true}, VersionCase{"26.04.6.4", "27", true},
        VersionCase{"26.04.6.4", "26.04.6.x", false}, VersionCase{"26.04.6.4", "", false}),
    [](const auto& info) {
        // GoogleTest needs unique case names of letters, digits and underscores; the versions hold
        // dots, so the bare pair could not serve as a name.
        const auto& p = info.param;
        return talvery::test::indexedName(info.index, std::string(p.local) + "_to_" + p.publicada);
    });

TEST(VersionOrder, ComparisonIsAnOrder) {
    EXPECT_EQ(compararVersoes("1.10", "1.9"), std::strong_ordering::greater);
    EXPECT_EQ(compararVersoes("1.9", "1.10"), std::strong_ordering::less);
    EXPECT_EQ(compararVersoes("3", "3.0.0"), std::strong_ordering::equal);
}

TEST(UpdateSettings, AddressesComeFromTheInstallationSettings) {
    InstallSettings s;
    s.set("update_executable_url", "https://files.example/VintoraWebService.exe");
    s.set("clean_database_url", "https://files.example/PDV/Extras/Postgres/banco_limpo.backup");
    const UpdateSettings u = updateSettings(s);
    EXPECT_EQ(u.urlExecutavelPadrao, "https://files.example/VintoraWebService.exe");
    EXPECT_EQ(u.urlBancoLimpo, "https://files.example/PDV/Extras/Postgres/banco_limpo.backup");
    EXPECT_EQ(u.pgBinDir, "/usr/lib/postgresql/15/bin");
    s.set("pg_bin_dir", "/usr/lib/postgresql/16/bin");
    EXPECT_EQ(updateSettings(s).pgBinDir, "/usr/lib/postgresql/16/bin");
}

TEST(UpdateSettings, DownloadsAreHttpsOnlyAndCappedUnlessTheSettingsSayOtherwise) {
    InstallSettings s;
    UpdateSettings u = updateSettings(s);
    EXPECT_FALSE(u.download.permitirHttpLocal);
    EXPECT_EQ(u.download.limiteBytes, kLimiteDownloadPadrao);
    EXPECT_EQ(u.hashBancoLimpo, "");

    s.set("download_allow_loopback_http", "1");
    s.set("download_max_bytes", "104857600");
    // Blanks around the hash are dropped and its letter case is kept.
    s.set("clean_database_sha256", " ABCDEF ");
    u = updateSettings(s);
    EXPECT_TRUE(u.download.permitirHttpLocal);
    EXPECT_EQ(u.download.limiteBytes, 104857600u);
    EXPECT_EQ(u.hashBancoLimpo, "ABCDEF");

    // Of the texts tried, only "1" opens plain http; "true" and "yes" leave it closed.
    for (const char* ligado : {"0", "yes", "true", ""}) {
        s.set("download_allow_loopback_http", ligado);
        EXPECT_FALSE(updateSettings(s).download.permitirHttpLocal) << ligado;
    }
    // A limit that is zero, negative, has a suffix, is empty or is too large for 64 bits falls
    // back to the default, so a bad setting cannot lift the cap.
    for (const char* limite : {"0", "-5", "10MB", "", "99999999999999999999"}) {
        s.set("download_max_bytes", limite);
        EXPECT_EQ(updateSettings(s).download.limiteBytes, kLimiteDownloadPadrao) << limite;
    }
}

}  // namespace
}  // namespace talvery::service
