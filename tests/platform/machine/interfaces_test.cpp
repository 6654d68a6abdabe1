// The Linux interface list and host name as this machine reports them, and the dotted form.
#include "platform/machine/interfaces.hpp"

#include <gtest/gtest.h>
#include <net/if.h>

#include <algorithm>
#include <array>
#include <string>

namespace talvery::machine {
namespace {

// Checks the interface listing, the host name and the IPv4 helpers isLoopback and dottedText. The
// first three tests ask the running machine, so they assert only what a Linux host with its
// loopback up can be expected to show. The parameterised suite feeds fixed addresses instead and
// does not depend on the host.
TEST(Interfaces, ListTheLoopbackWithItsAddressAndHardwareEntry) {
    const auto list = tryListInterfaces();
    ASSERT_TRUE(list.has_value());
    const bool loopbackIpv4 = std::any_of(list->ipv4.begin(), list->ipv4.end(), [](const auto& a) {
        return isLoopback(a) && dottedText(a) == "127.0.0.1";
    });
    EXPECT_TRUE(loopbackIpv4);
    const bool loopbackLink =
        std::any_of(list->hardware.begin(), list->hardware.end(),
                    [](const auto& a) { return isLoopback(a) && a.interfaceName == "lo"; });
    EXPECT_TRUE(loopbackLink);
}

TEST(Interfaces, HardwareAddressesFitTheLinkLayerField) {
    const auto list = tryListInterfaces();
    ASSERT_TRUE(list.has_value());
    for (const auto& a : list->hardware) {
        EXPECT_FALSE(a.interfaceName.empty());
        // Linux's sockaddr_ll holds at most 8 address bytes; an Ethernet address takes 6. An empty
        // address passes too.
        EXPECT_LE(a.bytes.size(), 8u) << a.interfaceName;
    }
}

TEST(HostName, IsReadable) {
    const auto name = tryHostName();
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->empty());
    EXPECT_EQ(name->find('\0'), std::string::npos);
}

struct LoopbackCase {
    const char* name;
    unsigned flags;
    std::array<std::uint8_t, 4> octets;
    bool loopback;
    const char* dotted;
};

class Ipv4Loopback : public ::testing::TestWithParam<LoopbackCase> {};

TEST_P(Ipv4Loopback, IsTheLoopbackFlagOrTheWholeBlock127) {
    const LoopbackCase& c = GetParam();
    const Ipv4Address address{"x", c.flags, c.octets};
    EXPECT_EQ(isLoopback(address), c.loopback);
    EXPECT_EQ(dottedText(address), c.dotted);
}

// The last argument turns each case's name into a test name suffix, so names must be unique and
// free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Addresses, Ipv4Loopback,
    ::testing::Values(
        LoopbackCase{"LoopbackFlag", IFF_UP | IFF_LOOPBACK, {127, 0, 0, 1}, true, "127.0.0.1"},
        LoopbackCase{"DebianHostAddress", IFF_UP, {127, 0, 1, 1}, true, "127.0.1.1"},
        LoopbackCase{"PrivateAddress", IFF_UP, {192, 168, 0, 10}, false, "192.168.0.10"},
        LoopbackCase{"AllZeros", IFF_UP, {0, 0, 0, 0}, false, "0.0.0.0"},
        LoopbackCase{"AllOnes", IFF_UP, {255, 255, 255, 255}, false, "255.255.255.255"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::machine
