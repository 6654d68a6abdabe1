// The machine identity: hardware address texts and choice, the local IPv4 choice, the public
// IP read from an echo page served by the cloud stand-in, and connection parameters.
#include "service/utils/machine_identity.hpp"

#include <gtest/gtest.h>
#include <net/if.h>

#include <regex>
#include <string>
#include <vector>

#include "standin/cloud_standin.hpp"

namespace talvery::utils {
namespace {

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

constexpr unsigned kUp = IFF_UP;
// Includes IFF_UP, so a loopback entry in the tables cannot be passed over merely for being down.
constexpr unsigned kLoopback = IFF_UP | IFF_LOOPBACK;

// ---- Hardware address ------------------------------------------------------------------

struct MacFormatCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* expected;
};

class HardwareAddressText : public ::testing::TestWithParam<MacFormatCase> {};

TEST_P(HardwareAddressText, IsUpperCaseHexPairsJoinedByHyphens) {
    EXPECT_EQ(formatHardwareAddress(GetParam().bytes), GetParam().expected);
}

// Each byte takes two digits, so 0x0B is written "0B" and 1 is written "01". The length is not
// fixed at six, and an empty list gives five hyphens, the same text that stands for no address.
INSTANTIATE_TEST_SUITE_P(
    Bytes, HardwareAddressText,
    ::testing::Values(
        MacFormatCase{"SixBytes", {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, "00-1A-2B-3C-4D-5E"},
        MacFormatCase{"HighNibbles", {0xFF, 0xA0, 0x0B, 0xC3, 0x10, 0x01}, "FF-A0-0B-C3-10-01"},
        MacFormatCase{"NoBytesIsFiveHyphens", {}, "-----"},
        MacFormatCase{"EightBytes", {1, 2, 3, 4, 5, 6, 7, 8}, "01-02-03-04-05-06-07-08"}),
    caseName<MacFormatCase>);

struct MacChoiceCase {
    const char* name;
    std::vector<machine::HardwareAddress> interfaces;
    // Counts from zero over the interfaces left after skipping, not over the whole list: with lo,
    // eth0 and wlan0, index 1 is wlan0.
    int index;
    const char* expected;
};

class HardwareAddressChoice : public ::testing::TestWithParam<MacChoiceCase> {};

TEST_P(HardwareAddressChoice, SkipsTheLoopbackAndInterfacesWithoutAnAddress) {
    const MacChoiceCase& c = GetParam();
    // No choice comes back as an empty optional, which the test turns into the five hyphens as the
    // table expects.
    const auto bytes = chooseHardwareAddress(c.interfaces, c.index);
    EXPECT_EQ(bytes ? formatHardwareAddress(*bytes) : std::string(kSemEnderecoFisico), c.expected);
}

const machine::HardwareAddress kLo{"lo", kLoopback, {0, 0, 0, 0, 0, 0}};
// Neither up nor marked as loopback, so only its address bytes can be the reason it is skipped.
const machine::HardwareAddress kTunnel{"tunl0", 0, {0, 0, 0, 0}};
const machine::HardwareAddress kNoBytes{"wg0", kUp, {}};
const machine::HardwareAddress kEth0{"eth0", kUp, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
// Down, but with a full address; it shows that the hardware choice ignores the up flag.
const machine::HardwareAddress kWlan0{"wlan0", 0, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};

// With lo, tunl0, wg0 and eth0, index 0 passes over the first three and lands on eth0. An index
// below zero or past the last usable interface gives no address instead of wrapping or clamping.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, HardwareAddressChoice,
    ::testing::Values(
        MacChoiceCase{"NoInterfaces", {}, 0, "-----"},
        MacChoiceCase{"OnlyLoopback", {kLo}, 0, "-----"},
        MacChoiceCase{"FirstAfterLoopback", {kLo, kEth0, kWlan0}, 0, "00-1A-2B-3C-4D-5E"},
        MacChoiceCase{"SecondByIndex", {kLo, kEth0, kWlan0}, 1, "AA-BB-CC-DD-EE-FF"},
        MacChoiceCase{"IndexPastTheLastIsNone", {kLo, kEth0, kWlan0}, 2, "-----"},
        MacChoiceCase{"NegativeIndexIsNone", {kLo, kEth0}, -1, "-----"},
        MacChoiceCase{"TunnelsAndEmptyAddressesSkipped",
                      {kLo, kTunnel, kNoBytes, kEth0},
                      0,
                      "00-1A-2B-3C-4D-5E"},
        MacChoiceCase{"DownInterfaceStillCounts", {kWlan0, kEth0}, 0, "AA-BB-CC-DD-EE-FF"}),
    caseName<MacChoiceCase>);

// Interface 0 depends on the host, so only the form is checked, with two or more pairs accepted.
// Index 1000 stands for one past the end.
TEST(ObterMacAddress, IsAHardwareAddressTextOrFiveHyphens) {
    const std::string mac = ObterMacAddress(0);
    EXPECT_TRUE(mac == kSemEnderecoFisico ||
                std::regex_match(mac, std::regex("[0-9A-F]{2}(-[0-9A-F]{2})+")))
        << mac;
    EXPECT_EQ(ObterMacAddress(1000), kSemEnderecoFisico);
}

// ---- Local IPv4 ------------------------------------------------------------------------

struct IpChoiceCase {
    const char* name;
    std::vector<machine::Ipv4Address> addresses;
    const char* expected;
};

class LocalIpChoice : public ::testing::TestWithParam<IpChoiceCase> {};

TEST_P(LocalIpChoice, IsTheFirstAddressThatIsUpAndNotTheLoopback) {
    EXPECT_EQ(chooseLocalIpv4(GetParam().addresses), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LocalIpChoice,
    ::testing::Values(
        IpChoiceCase{"NoAddresses", {}, ""},
        IpChoiceCase{"OnlyLoopback", {{"lo", kLoopback, {127, 0, 0, 1}}}, ""},
        IpChoiceCase{"FirstOfSeveral",
                     {{"lo", kLoopback, {127, 0, 0, 1}},
                      {"eth0", kUp, {10, 0, 0, 5}},
                      {"wlan0", kUp, {192, 168, 0, 10}}},
                     "10.0.0.5"},
        IpChoiceCase{"DebianHostAddressIsLoopback",
                     {{"eth0", kUp, {127, 0, 1, 1}}, {"eth1", kUp, {192, 168, 0, 10}}},
                     "192.168.0.10"},
        IpChoiceCase{"DownInterfaceSkipped",
                     {{"eth0", 0, {10, 0, 0, 5}}, {"wlan0", kUp, {192, 168, 0, 10}}},
                     "192.168.0.10"},
        IpChoiceCase{"AllOctetsWritten", {{"eth0", kUp, {255, 0, 10, 200}}}, "255.0.10.200"}),
    caseName<IpChoiceCase>);

TEST(ObterIpLocal, IsEmptyOrADottedAddressOutsideTheLoopback) {
    const std::string ip = ObterIpLocal();
    // A host with no network but the loopback legitimately gives an empty text, so the form is
    // checked only when there is an address.
    if (!ip.empty()) {
        EXPECT_TRUE(std::regex_match(ip, std::regex(R"(\d{1,3}(\.\d{1,3}){3})"))) << ip;
        // Searching backwards from position 0 can match only at the start, so the result is 0
        // exactly when the address begins with "127.".
        EXPECT_NE(ip.rfind("127.", 0), 0u) << ip;
    }
}

// ---- Computer name ---------------------------------------------------------------------

TEST(ObterNomeComputador, IsTheHostName) {
    const auto host = machine::tryHostName();
    // Stops the test here when there is no name, since the lines below dereference the optional.
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(ObterNomeComputador(), *host);
    EXPECT_EQ(ObterNomeMaquina(), *host);
    EXPECT_FALSE(ObterNomeComputador().empty());
}

// ---- Public IP -------------------------------------------------------------------------

struct EchoTextCase {
    const char* name;
    const char* reply;
    const char* expected;
};

class PublicIpText : public ::testing::TestWithParam<EchoTextCase> {};

TEST_P(PublicIpText, KeepsOnlyDigitsAndPoints) {
    EXPECT_EQ(extractIpText(GetParam().reply), GetParam().expected);
}

// The sample replies hold digits and points nowhere but in the address, so dropping all other
// characters leaves just that. A reply without digits gives an empty text, not an error.
INSTANTIATE_TEST_SUITE_P(
    Replies, PublicIpText,
    ::testing::Values(EchoTextCase{"PlainAddress", "200.201.202.203\n", "200.201.202.203"},
                      EchoTextCase{"HtmlPage",
                                   "<html><head><title>Current IP Check</title></head>"
                                   "<body>Current IP Address: 200.201.202.203</body></html>",
                                   "200.201.202.203"},
                      EchoTextCase{"JsonReply", R"({"ip":"187.4.5.6"})", "187.4.5.6"},
                      EchoTextCase{"NoDigits", "<html></html>", ""}, EchoTextCase{"Empty", "", ""}),
    caseName<EchoTextCase>);

constexpr const char* kEchoPage =
    "<html><head><title>Current IP Check</title></head>"
    "<body>Current IP Address: 200.201.202.203</body></html>";

TEST(ObterIpPublico, ReadsTheAddressFromTheEchoPage) {
    standin::CloudStandin echo;
    echo.route("GET", "ip", standin::Reply::text(kEchoPage, 200, "text/html"));
    EXPECT_EQ(ObterIpPublico(echo.baseUrl() + "ip"), "200.201.202.203");
    // One lookup makes one request; a repeated call to the page would show here.
    EXPECT_EQ(echo.count("GET", "ip"), 1u);
}

// The body has to be unpacked before the digits are picked out, as the compressed bytes do not
// spell the address.
TEST(ObterIpPublico, ReadsACompressedPage) {
    standin::CloudStandin echo;
    echo.route("GET", "ip", standin::Reply::text(kEchoPage, 200, "text/html").gzipped());
    EXPECT_EQ(ObterIpPublico(echo.baseUrl() + "ip"), "200.201.202.203");
}

struct EchoFailureCase {
    const char* name;
    int status;
};

class PublicIpFailure : public ::testing::TestWithParam<EchoFailureCase> {};

TEST_P(PublicIpFailure, AnErrorStatusGivesAnEmptyText) {
    standin::CloudStandin echo;
    // The body holds digits on purpose: filtered, it would read "50310.0.0.1". An empty result
    // therefore shows that the status decides before the text is used.
    echo.route("GET", "ip", standin::Reply::text("Erro 503 em 10.0.0.1", GetParam().status));
    EXPECT_EQ(ObterIpPublico(echo.baseUrl() + "ip"), "");
}

// A 302 counts as a failure here, just like the 4xx and 5xx statuses.
INSTANTIATE_TEST_SUITE_P(Statuses, PublicIpFailure,
                         ::testing::Values(EchoFailureCase{"NotFound", 404},
                                           EchoFailureCase{"ServerError", 500},
                                           EchoFailureCase{"Unavailable", 503},
                                           EchoFailureCase{"Redirect", 302}),
                         caseName<EchoFailureCase>);

TEST(ObterIpPublico, AnUnreachablePageGivesAnEmptyText) {
    std::string address;
    {
        standin::CloudStandin echo;
        echo.route("GET", "ip", standin::Reply::text(kEchoPage, 200, "text/html"));
        address = echo.baseUrl() + "ip";
        // Answered once, so the page surely listened at that address before it went away.
        ASSERT_EQ(ObterIpPublico(address), "200.201.202.203");
        echo.stop();
    }
    EXPECT_EQ(ObterIpPublico(address), "");
}

// An empty address and an unknown scheme end in an empty text as well; an exception would fail the
// test.
TEST(ObterIpPublico, AnAddressThatIsNotOneGivesAnEmptyText) {
    EXPECT_EQ(ObterIpPublico(""), "");
    EXPECT_EQ(ObterIpPublico("nada://x"), "");
}

// ---- Connection parameters -------------------------------------------------------------

struct ParameterCase {
    const char* name;
    std::vector<std::string> lines;
    const char* parameter;
    // Owns its text because two cases build the expected value at run time; a plain pointer would
    // be left dangling.
    std::string expected;
};

class ConnectionParameter : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ConnectionParameter, IsTheTextAfterTheFirstEqualsOfTheFirstLineNamingIt) {
    const ParameterCase& c = GetParam();
    EXPECT_EQ(ObterParametroConexao(c.lines, c.parameter), c.expected);
}

const std::vector<std::string> kConect{"Server=10.0.0.2",    "DataBase=posto", "Password=segredo",
                                       "User_name=postgres", "DriverID=PG",    "Port=5432"};

// The name is matched with its letter case, anywhere in the line, so "Name" finds
// "ApplicationName=a.exe". The value starts after the first equals sign, which leaves "a=b" whole,
// and a matching line without one is returned entire. An empty name finds nothing. Values are cut
// at 100 characters, not bytes: 99 x's and "ç" make 100 characters but 101 bytes in UTF-8, so "ç"
// stays complete and only "ã" is lost.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConnectionParameter,
    ::testing::Values(ParameterCase{"DataBase", kConect, "DataBase", "posto"},
                      ParameterCase{"Server", kConect, "Server", "10.0.0.2"},
                      ParameterCase{"LetterCaseCounts", kConect, "Database", ""},
                      ParameterCase{"AbsentName", kConect, "Timeout", ""},
                      ParameterCase{"EmptyName", kConect, "", ""},
                      ParameterCase{"NoLines", {}, "Server", ""},
                      ParameterCase{
                          "NameAnywhereInTheLine", {"ApplicationName=a.exe"}, "Name", "a.exe"},
                      ParameterCase{"FirstEqualsOnly", {"Options=a=b"}, "Options", "a=b"},
                      ParameterCase{"LineWithoutEquals", {"Server"}, "Server", "Server"},
                      ParameterCase{"EmptyValue", {"DataBase="}, "DataBase", ""},
                      ParameterCase{"CutToAHundredCharacters",
                                    {"DataBase=" + std::string(150, 'x')},
                                    "DataBase",
                                    std::string(100, 'x')},
                      ParameterCase{"CutCountsCharacters",
                                    {"DataBase=" + std::string(99, 'x') + "çã"},
                                    "DataBase",
                                    std::string(99, 'x') + "ç"}),
    caseName<ParameterCase>);

}  // namespace
}  // namespace talvery::utils
