// The connection list: its lines, its text forms, the split of a line, what the log shows of
// it, the derived password, and the class names the connect logs.
#include <gtest/gtest.h>

#include "platform/database/errors.hpp"
#include "service/connections.hpp"
#include "service/error_class.hpp"
#include "service/schema_scripts.hpp"
#include "service_fixture.hpp"
#include "support/case_name.hpp"

namespace talvery::service::test {
namespace {

// A file's raw bytes and the lines expected from it. The contents are a std::string, not a char
// pointer, because the UTF-16 case holds zero bytes.
struct ListCase {
    const char* name;
    std::string contents;
    std::vector<std::string> lines;
};

class ConnectionListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ConnectionListTest, ReadsEveryLineEmptyOnesIncluded) {
    TempRoot root;
    const Paths paths(root.path());
    writeFile(paths.conf() / "VINTORAWEB.INI", GetParam().contents);
    EXPECT_EQ(CarregarCaminhos(paths), GetParam().lines);
}

// A break ends a line rather than starting another: a lone "\r\n" gives one empty line, an empty
// file gives none, and text after the last break still counts. CRLF, LF and a lone CR all end a
// line. Byte order marks are dropped, and the byte 0xE3 without a mark is read as "ã". The UTF-16
// text needs its length of 10 (2 for the mark, 4 characters of 2 bytes) since a plain literal
// would stop at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Files, ConnectionListTest,
    ::testing::Values(ListCase{"CrLf",
                               "POSTGRES:a:5432:db1\r\n\r\nPOSTGRES:b:5432:db2\r\n",
                               {"POSTGRES:a:5432:db1", "", "POSTGRES:b:5432:db2"}},
                      ListCase{"LfWithoutFinalBreak", "A:1:2:3\nB:1:2:3", {"A:1:2:3", "B:1:2:3"}},
                      ListCase{"LoneCr", "A\rB\r", {"A", "B"}}, ListCase{"Empty", "", {}},
                      ListCase{"OnlyABreak", "\r\n", {""}},
                      ListCase{
                          "Utf8Mark", "\xEF\xBB\xBFPOSTGRES:h:1:São\r\n", {"POSTGRES:h:1:São"}},
                      ListCase{"Utf16LittleEndianMark",
                               std::string("\xFF\xFE"
                                           "A\0:\0\xE3\0\n\0",
                                           10),
                               {"A:ã"}},
                      ListCase{"EightBitText", "POSTGRES:h:1:S\xE3o\r\n", {"POSTGRES:h:1:São"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fresh root holds no list. Each of the two readers reports that with its own exception, so a
// missing list is not taken for an empty one.
TEST(ConnectionList, AMissingFileIsAnError) {
    TempRoot root;
    EXPECT_THROW(CarregarCaminhos(Paths(root.path())), Error);
    EXPECT_THROW(CarregarCaminhosDoServico(Paths(root.path())), ListaConexoesRecusada);
}

// The refusal is a part of the expected message, not the whole of it.
struct ServiceListCase {
    const char* name;
    std::filesystem::perms mode;
    const char* refusal;  // nullptr: read
};

class ServiceListTest : public ::testing::TestWithParam<ServiceListCase> {};

// The fifth fields may hold the password of the role postgres: the service reads only a list
// no other user may read, as it does its settings.
TEST_P(ServiceListTest, TheServiceReadsOnlyAListHeldAsItsSettings) {
    TempRoot root;
    const Paths paths(root.path());
    writeFile(connectionListFile(paths), "POSTGRES:h:5432:db:segredo\r\n");
    // Set after the write and replacing the whole mode, so the umask of the test run has no
    // influence on the result.
    std::filesystem::permissions(connectionListFile(paths), GetParam().mode);
    if (GetParam().refusal == nullptr) {
        EXPECT_EQ(CarregarCaminhosDoServico(paths),
                  std::vector<std::string>{"POSTGRES:h:5432:db:segredo"});
        return;
    }
    // Caught by hand rather than with EXPECT_THROW because the message is examined: it has to name
    // the file and the reason.
    try {
        CarregarCaminhosDoServico(paths);
        ADD_FAILURE() << "accepted";
    } catch (const ListaConexoesRecusada& e) {
        const std::string what = e.what();
        EXPECT_TRUE(
            what.starts_with("Lista de conexões " + connectionListFile(paths).string() + ": "))
            << what;
        EXPECT_NE(what.find(GetParam().refusal), std::string::npos) << what;
        // The message may end up in a log, so it must not quote the list, whose fifth field here
        // is "segredo".
        EXPECT_EQ(what.find("segredo"), std::string::npos) << what;
    }
}

using std::filesystem::perms;
// Owner bits alone are accepted, with or without write. One bit for others is enough to refuse:
// 0644 lets group and others read, 0660 lets the group read and write. The message shows the mode
// as four octal digits.
INSTANTIATE_TEST_SUITE_P(
    Modes, ServiceListTest,
    ::testing::Values(ServiceListCase{"OwnerOnly", perms::owner_read | perms::owner_write, nullptr},
                      ServiceListCase{"OwnerReadOnly", perms::owner_read, nullptr},
                      ServiceListCase{"EveryoneReads",
                                      perms::owner_read | perms::owner_write | perms::group_read |
                                          perms::others_read,
                                      "permissões 0644 dão acesso a outros usuários"},
                      ServiceListCase{"GroupWrites",
                                      perms::owner_read | perms::owner_write | perms::group_read |
                                          perms::group_write,
                                      "permissões 0660"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConnectionList, TheServiceRefusesALinkToTheList) {
    TempRoot root;
    const Paths paths(root.path());
    writeFile(root.path() / "outra", "POSTGRES:h:5432:db\r\n");
    // The target gets the mode that the OwnerOnly case accepts, so the link itself is the only
    // reason left for a refusal.
    std::filesystem::permissions(root.path() / "outra", perms::owner_read | perms::owner_write);
    std::filesystem::create_directories(paths.conf());
    std::filesystem::create_symlink(root.path() / "outra", connectionListFile(paths));
    try {
        CarregarCaminhosDoServico(paths);
        ADD_FAILURE() << "accepted";
    } catch (const ListaConexoesRecusada& e) {
        EXPECT_NE(std::string(e.what()).find("é um link"), std::string::npos) << e.what();
    }
}

struct LogCase {
    const char* line;
    const char* logged;
};

class LineForLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(LineForLogTest, ShowsTheFirstFourFieldsOnly) {
    EXPECT_EQ(linhaConexaoParaLog(GetParam().line), GetParam().logged);
}

// The cut falls at the fourth colon, which goes too: "POSTGRES:h:5432:db:" loses its last
// character, and further colons inside the rest make no difference. A line with fewer fields
// passes unchanged, since it is logged even when it is malformed.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineForLogTest,
    ::testing::Values(LogCase{"POSTGRES:h:5432:db", "POSTGRES:h:5432:db"},
                      LogCase{"POSTGRES:h:5432:db:segredo", "POSTGRES:h:5432:db"},
                      LogCase{"POSTGRES:h:5432:db:", "POSTGRES:h:5432:db"},
                      LogCase{"POSTGRES:h:5432:db:seg:redo", "POSTGRES:h:5432:db"},
                      LogCase{"POSTGRES:h:5432", "POSTGRES:h:5432"}, LogCase{"", ""}),
    [](const auto& info) {
        const auto& p = info.param;
        // googletest accepts only letters, digits and underscores in a test name and wants each
        // name unique, so a line with its colons, or an empty one, cannot be the name as it
        // stands.
        return talvery::test::indexedName(info.index, p.line);
    });

TEST(ConnectionLine, SplitsFourAndFiveFields) {
    const auto four = LinhaConexao::ler("POSTGRES:h:5432:db");
    EXPECT_EQ(four.tipo, "POSTGRES");
    EXPECT_EQ(four.servidor, "h");
    EXPECT_EQ(four.porta, "5432");
    EXPECT_EQ(four.banco, "db");
    EXPECT_EQ(four.senha, "");
    // The password ends at the next colon: the sixth field "mais" is not joined to it, so a
    // password holding a colon cannot be written in a line.
    EXPECT_EQ(LinhaConexao::ler("X:h:5432:db:pw:mais").senha, "pw");
    EXPECT_EQ(LinhaConexao::ler(":::").banco, "");
}

// The number of colons decides, not the content: "::" makes three empty fields and is refused,
// while ":::" makes four and is accepted in the test above.
TEST(ConnectionLine, FewerThanFourFieldsAreRefused) {
    for (const char* line : {"", "POSTGRES", "POSTGRES:h:5432", "::"}) {
        EXPECT_THROW(LinhaConexao::ler(line), LinhaConexaoInvalida) << line;
    }
}

struct PasswordCase {
    const char* name;
    std::string text;
    std::string key;
    std::string expected;
};

class DerivedPasswordTest : public ::testing::TestWithParam<PasswordCase> {};

// Each character is XORed with the key character at the same position, the key starting over when
// it runs out, and the result is written as two hex digits.
TEST_P(DerivedPasswordTest, MixesTheKeyIntoEachCharacter) {
    EXPECT_EQ(GerarSenhaBanco(GetParam().text, GetParam().key), GetParam().expected);
}

// Worked through for "aaaa" with "AB": 0x61 ^ 0x41 = 0x20 and 0x61 ^ 0x42 = 0x23, then the key
// repeats, giving "20232023". An empty key leaves the character codes as they are, equal
// characters give 00, and surplus key characters are ignored.
INSTANTIATE_TEST_SUITE_P(
    Texts, DerivedPasswordTest,
    ::testing::Values(PasswordCase{"EmptyText", "", "KEY", ""},
                      PasswordCase{"EmptyKeyWritesTheText", "Az09", "", "417a3039"},
                      PasswordCase{"KeyShorterThanText", "aaaa", "AB", "20232023"},
                      PasswordCase{"KeyLongerThanText", "abc", "AAAAAAAA", "202322"},
                      PasswordCase{"SameCharactersGiveZero", "Ab", "Ab", "0000"},
                      // U+00E9 is one character whose low 8 bits are 0xE9.
                      PasswordCase{"AccentedLetter", "\xC3\xA9", "A", "a8"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two digits for each of the 30 characters, with a leading zero where needed; the key's 99 letters
// do not lengthen the result.
TEST(DerivedPassword, ThirtyCharactersGiveSixtyLowercaseHexDigits) {
    std::string key;
    for (int i = 0; i < 99; ++i) key.push_back(static_cast<char>('A' + i % 26));
    const std::string out = GerarSenhaBanco("Zx9Yw8Vu7Ts6Rq5Po4Nm3Lk2Ji1Hg0", key);
    ASSERT_EQ(out.size(), 60u);
    for (char c : out) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << out;
}

TEST(ErrorClassName, IsTheDynamicTypeWithoutNamespaces) {
    const db::BrokenConnection broken("x", "08001", "", false);
    // Passed through a base reference, so the name can only come from the type at run time and not
    // from the declared one.
    const std::exception& asBase = broken;
    EXPECT_EQ(NomeClasseErro(asBase), "BrokenConnection");
    EXPECT_EQ(NomeClasseErro(std::runtime_error("x")), "runtime_error");
    EXPECT_EQ(NomeClasseErro(LinhaConexaoInvalida("x")), "LinhaConexaoInvalida");
}

struct ZoneCase {
    int bias;
    const char* text;
};

class TimeZoneTextTest : public ::testing::TestWithParam<ZoneCase> {};

// The bias is in minutes, positive to the west. Division by 60 truncates toward zero, so -330
// gives -5 and not -6, and -30 gives a plain 0 without a sign.
TEST_P(TimeZoneTextTest, CountsWholeHoursWestOfGreenwich) {
    EXPECT_EQ(FusoHorarioGmt(GetParam().bias), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Biases, TimeZoneTextTest,
                         ::testing::Values(ZoneCase{180, "GMT 3"},       // three hours behind
                                           ZoneCase{180 - 60, "GMT 2"},  // same, daylight time
                                           ZoneCase{-330, "GMT -5"},     // 5.5 h ahead
                                           ZoneCase{0, "GMT 0"},
                                           ZoneCase{-30, "GMT 0"},  // truncated to zero
                                           ZoneCase{90, "GMT 1"}),
                         [](const auto& info) {
                             const auto& p = info.param;
                             return talvery::test::indexedName(info.index, std::to_string(p.bias));
                         });

}  // namespace
}  // namespace talvery::service::test
