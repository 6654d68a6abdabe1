// The installation secrets file: created owner-only, refused when others may read it, read
// line by line, and never showing a value in an error.
#include "service/install_settings.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "como_conta.hpp"
#include "service_fixture.hpp"

namespace talvery::service::test {
namespace {

namespace fs = std::filesystem;

// Looked for in the error texts below, so it has to be a string that no path or message contains
// by chance.
constexpr const char* kSecretValue = "NaoMostrar123";

class InstallSettingsTest : public ::testing::Test {
  protected:
    fs::path file() const { return InstallSettings::defaultFile(Paths(root_.path())); }
    // The mode is set after the write and replaces all permission bits, so the umask plays no part
    // in it.
    void writeWithMode(std::string_view contents, fs::perms mode) {
        writeFile(file(), contents);
        fs::permissions(file(), mode);
    }
    TempRoot root_;
};

TEST_F(InstallSettingsTest, SaveCreatesAnOwnerOnlyFileWhateverTheUmask) {
    fs::create_directories(file().parent_path());
    InstallSettings settings;
    settings.set(kDbPasswordSeedKey, "semente");
    settings.set(kDbPasswordKeyKey, "chave");
    settings.set(kDbFallbackPasswordKey, kSecretValue);
    // With umask 0 nothing is masked off, so the 0600 checked below can come only from save
    // itself. The umask belongs to the whole process and is put back at once.
    const mode_t old = umask(0);
    settings.save(file());
    umask(old);

    struct stat info {};
    ASSERT_EQ(stat(file().c_str(), &info), 0);
    // 07777 drops the file type bits and keeps the permissions with setuid, setgid and sticky, so
    // an extra bit of those would fail too.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    const auto loaded = databasePasswordSettings(InstallSettings::load(file()));
    EXPECT_EQ(loaded.seed, "semente");
    EXPECT_EQ(loaded.key, "chave");
    EXPECT_EQ(loaded.fallbackPassword, kSecretValue);
    // Only the file itself is left, no temporary beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), fs::directory_iterator()),
              1);
}

// The key is already in the loaded file, so set has to replace its value. Since the first of two
// equal keys wins on reading, an appended second line would still give "velha".
TEST_F(InstallSettingsTest, SaveReplacesAnExistingFile) {
    writeWithMode("db_password_seed=velha\n", fs::perms::owner_read | fs::perms::owner_write);
    auto settings = InstallSettings::load(file());
    settings.set(kDbPasswordSeedKey, "nova");
    settings.save(file());
    EXPECT_EQ(InstallSettings::load(file()).find(kDbPasswordSeedKey), "nova");
}

struct ModeCase {
    const char* name;
    fs::perms mode;
    bool accepted;
};

class InstallSettingsModeTest : public InstallSettingsTest,
                                public ::testing::WithParamInterface<ModeCase> {};

// load gets no service account here, so group and other bits are refused, a write bit on its own
// included: 0600 and 0400 pass, while 0640, 0604 and 0620 do not.
TEST_P(InstallSettingsModeTest, OnlyOwnerOnlyFilesAreRead) {
    writeWithMode(std::string("db_password_seed=") + kSecretValue + "\n", GetParam().mode);
    if (GetParam().accepted) {
        EXPECT_EQ(InstallSettings::load(file()).require(kDbPasswordSeedKey), kSecretValue);
        return;
    }
    try {
        InstallSettings::load(file());
        ADD_FAILURE() << "accepted";
    } catch (const InstallSettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("chmod 600"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(kSecretValue), std::string::npos) << e.what();
    }
}

constexpr auto kOwnerRw = fs::perms::owner_read | fs::perms::owner_write;
INSTANTIATE_TEST_SUITE_P(
    Modes, InstallSettingsModeTest,
    ::testing::Values(ModeCase{"OwnerReadWrite", kOwnerRw, true},
                      ModeCase{"OwnerReadOnly", fs::perms::owner_read, true},
                      ModeCase{"GroupReadable", kOwnerRw | fs::perms::group_read, false},
                      ModeCase{"OthersReadable", kOwnerRw | fs::perms::others_read, false},
                      ModeCase{"GroupWritable", kOwnerRw | fs::perms::group_write, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct OwnerCase {
    const char* name;
    const char* owner;        // the file's owner
    const char* serviceUser;  // the account the service runs as
    bool accepted;
};

class InstallSettingsOwnerTest : public InstallSettingsTest,
                                 public ::testing::WithParamInterface<OwnerCase> {};

// Files of another user are made by giving them away, which only root can do. The service's
// account may not own the file: root runs programs from a folder the file names.
TEST_P(InstallSettingsOwnerTest, OnlyRootOrAReaderOtherThanTheServiceAccountMayOwnTheFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    const OwnerCase& c = GetParam();
    // The accounts nobody and daemon have to exist on the test machine; a missing one stops the
    // test at the next line, before owner is dereferenced.
    const std::optional<IdsConta> owner = idsUsuario(c.owner);
    ASSERT_TRUE(owner) << c.owner;
    writeWithMode(std::string("db_password_seed=") + kSecretValue + "\n", kOwnerRw);
    // The mode is already 0600, so only the owner can be the cause of a refusal.
    ASSERT_EQ(::chown(file().c_str(), owner->uid, owner->gid), 0);
    if (c.accepted) {
        EXPECT_EQ(InstallSettings::load(file(), c.serviceUser).require(kDbPasswordSeedKey),
                  kSecretValue);
        return;
    }
    try {
        InstallSettings::load(file(), c.serviceUser);
        ADD_FAILURE() << "accepted";
    } catch (const InstallSettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("pertence ao usuário " + std::to_string(owner->uid)),
                  std::string::npos)
            << e.what();
        EXPECT_EQ(std::string(e.what()).find(kSecretValue), std::string::npos) << e.what();
    }
}

// The test reads as root. A file of nobody is refused both when nobody is the service account and
// when it is some other user; with no service account named, a file of daemon is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Owners, InstallSettingsOwnerTest,
    ::testing::Values(OwnerCase{"Root", "root", "talvery", true},
                      OwnerCase{"TheServiceAccount", "nobody", "nobody", false},
                      OwnerCase{"AnotherUser", "nobody", "talvery", false},
                      OwnerCase{"AnotherUserWithoutAServiceAccount", "daemon", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct GroupCase {
    const char* name;
    const char* group;  // the file's group; the file belongs to root
    mode_t mode;
    bool accepted;
};

class InstallSettingsGroupTest : public InstallSettingsTest,
                                 public ::testing::WithParamInterface<GroupCase> {};

// The service runs as its account (here daemon) and reads root's file through its group.
TEST_P(InstallSettingsGroupTest, RootsFileMayBeReadByTheServicesGroupAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another group needs root";
    const GroupCase& c = GetParam();
    const std::optional<gid_t> group = idGrupo(c.group);
    ASSERT_TRUE(group) << c.group;
    writeWithMode(std::string("db_password_seed=") + kSecretValue + "\n", kOwnerRw);
    ASSERT_EQ(::chown(file().c_str(), 0, *group), 0);
    ASSERT_EQ(::chmod(file().c_str(), c.mode), 0);
    if (c.accepted) {
        EXPECT_EQ(InstallSettings::load(file(), "daemon").require(kDbPasswordSeedKey),
                  kSecretValue);
        return;
    }
    try {
        InstallSettings::load(file(), "daemon");
        ADD_FAILURE() << "accepted";
    } catch (const InstallSettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("chmod 600"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("chown root:daemon"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(kSecretValue), std::string::npos) << e.what();
    }
}

// Naming the service account lets its group read, which the mode cases without one refuse at 0640.
// The first and last rows share 0640 and differ only in the group, so the group has to match as
// well as the bits; 0660 fails on the group's write bit and 0644 on the read bit for others.
INSTANTIATE_TEST_SUITE_P(
    Groups, InstallSettingsGroupTest,
    ::testing::Values(GroupCase{"TheServicesGroupReads", "daemon", 0640, true},
                      GroupCase{"TheServicesGroupOnlyReads", "daemon", 0440, true},
                      GroupCase{"TheServicesGroupMayNotWrite", "daemon", 0660, false},
                      GroupCase{"OthersMayNotRead", "daemon", 0644, false},
                      GroupCase{"AnotherGroupMayNotRead", "root", 0640, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallSettingsTest, TheServicesAccountReadsRootsFileButNotOneOfItsOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
    const std::optional<IdsConta> daemon = idsUsuario("daemon");
    ASSERT_TRUE(daemon);
    const IdsConta conta{daemon->uid, *idGrupo("daemon")};
    // The account has to pass through the temporary folder to reach the file; without this the
    // read could fail on the folder instead of on the rule under test.
    ASSERT_EQ(::chmod(root_.path().c_str(), 0755), 0);
    writeWithMode(std::string("db_password_seed=") + kSecretValue + "\n", kOwnerRw);
    const fs::path f = file();
    // Turns the outcome into a number: 0 the value was read, 1 another value or none, 2 refused
    // because of the owner, 3 refused for another reason. Keeping 2 and 3 apart shows that the
    // refusal came from the ownership rule.
    const auto lerComoConta = [&] {
        return comoConta(conta, [&] {
            try {
                return InstallSettings::load(f, "daemon").find(kDbPasswordSeedKey) == kSecretValue
                           ? 0
                           : 1;
            } catch (const InstallSettingsError& e) {
                return std::string(e.what()).find("pertence ao usuário") != std::string::npos ? 2
                                                                                              : 3;
            }
        });
    };
    // Root owns the file and daemon's group has the read bit of 0640, so the account gets in
    // through the group.
    ASSERT_EQ(::chown(f.c_str(), 0, conta.gid), 0);
    ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
    EXPECT_EQ(lerComoConta(), 0);
    // Now daemon owns the file with 0600 and the system would let it read; the refusal comes from
    // load's own check.
    ASSERT_EQ(::chown(f.c_str(), conta.uid, conta.gid), 0);
    ASSERT_EQ(::chmod(f.c_str(), 0600), 0);
    EXPECT_EQ(lerComoConta(), 2);
}

TEST_F(InstallSettingsTest, ALinkIsRefusedNotFollowed) {
    const fs::path alvo = root_.path() / "alvo";
    writeFile(alvo, "db_password_seed=x\n");
    // The target itself is a plain owner-only file, so only the link can be the reason for the
    // refusal.
    fs::permissions(alvo, kOwnerRw);
    fs::create_directories(file().parent_path());
    fs::create_symlink(alvo, file());
    try {
        InstallSettings::load(file());
        ADD_FAILURE() << "accepted";
    } catch (const InstallSettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("é um link"), std::string::npos) << e.what();
    }
}

// The key is trimmed but the value keeps its leading space, and the split is at the first equals
// sign: " db_password_seed = abc=def" gives " abc=def". The carriage return goes, the first of two
// equal keys wins, an empty value is "" and an absent key is nullopt.
TEST_F(InstallSettingsTest, ReadsKeysCommentsAndValuesAsWritten) {
    writeWithMode(
        "# installation secrets\r\n"
        "\n"
        " db_password_seed = abc=def\r\n"
        "db_password_key=\n"
        "db_fallback_password= 123456\n"
        "db_password_seed=ignored\n",
        kOwnerRw);
    const auto settings = InstallSettings::load(file());
    EXPECT_EQ(settings.find(kDbPasswordSeedKey), " abc=def");
    EXPECT_EQ(settings.find(kDbPasswordKeyKey), "");
    EXPECT_EQ(settings.find(kDbFallbackPasswordKey), " 123456");
    EXPECT_EQ(settings.find("nao_existe"), std::nullopt);
}

TEST_F(InstallSettingsTest, AMissingKeyIsNamedWithoutShowingValues) {
    // The file has the seed but no db_password_key, which is the key the error has to name.
    writeWithMode(std::string("db_password_seed=") + kSecretValue + "\n", kOwnerRw);
    try {
        databasePasswordSettings(InstallSettings::load(file()));
        ADD_FAILURE() << "accepted";
    } catch (const InstallSettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("db_password_key"), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(kSecretValue), std::string::npos) << e.what();
    }
}

TEST_F(InstallSettingsTest, AMissingFileOrAMalformedLineIsAnError) {
    EXPECT_THROW(InstallSettings::load(file()), InstallSettingsError);
    // A line without an equals sign may be a value broken off from its key, so the error must not
    // quote it.
    writeWithMode(std::string("sem igual ") + kSecretValue + "\n", kOwnerRw);
    try {
        InstallSettings::load(file());
        ADD_FAILURE() << "accepted";
    } catch (const InstallSettingsError& e) {
        EXPECT_EQ(std::string(e.what()).find(kSecretValue), std::string::npos) << e.what();
    }
}

// None of these would survive save and load: a line break would start a new line, an equals sign
// in the key would move the split, and a leading # would turn the entry into a comment.
TEST_F(InstallSettingsTest, ValuesWithLineBreaksCannotBeSet) {
    InstallSettings settings;
    EXPECT_THROW(settings.set("k", "a\nb"), InstallSettingsError);
    EXPECT_THROW(settings.set("a=b", "x"), InstallSettingsError);
    EXPECT_THROW(settings.set("#k", "x"), InstallSettingsError);
}

}  // namespace
}  // namespace talvery::service::test
