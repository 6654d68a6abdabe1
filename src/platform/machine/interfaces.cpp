// Interface enumeration through getifaddrs, and the host name through gethostname.
#include "platform/machine/interfaces.hpp"

#include <ifaddrs.h>
#include <limits.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace talvery::machine {

namespace {

// The first octet of the whole 127.0.0.0/8 block.
constexpr std::uint8_t kLoopbackNetwork = 127;

// Owner of the list getifaddrs hands out.
struct IfaddrsDeleter {
    void operator()(ifaddrs* list) const noexcept { freeifaddrs(list); }
};
using IfaddrsHandle = std::unique_ptr<ifaddrs, IfaddrsDeleter>;

}  // namespace

std::optional<InterfaceList> tryListInterfaces() {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) return std::nullopt;
    IfaddrsHandle list(raw);

    InterfaceList out;
    for (const ifaddrs* it = list.get(); it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr) continue;
        const std::string name = it->ifa_name != nullptr ? it->ifa_name : "";
        if (it->ifa_addr->sa_family == AF_PACKET) {
            sockaddr_ll link{};
            std::memcpy(&link, it->ifa_addr, sizeof link);
            const std::size_t length = std::min<std::size_t>(link.sll_halen, sizeof link.sll_addr);
            out.hardware.push_back(
                {name, it->ifa_flags,
                 std::vector<std::uint8_t>(link.sll_addr, link.sll_addr + length)});
        } else if (it->ifa_addr->sa_family == AF_INET) {
            sockaddr_in inet{};
            std::memcpy(&inet, it->ifa_addr, sizeof inet);
            Ipv4Address address{name, it->ifa_flags, {}};
            std::memcpy(address.octets.data(), &inet.sin_addr.s_addr, address.octets.size());
            out.ipv4.push_back(std::move(address));
        }
    }
    return out;
}

std::optional<std::string> tryHostName() {
    // gethostname need not terminate a name it had to cut, so the last byte stays zero.
    std::array<char, HOST_NAME_MAX + 2> buffer{};
    if (gethostname(buffer.data(), buffer.size() - 1) != 0) return std::nullopt;
    return std::string(buffer.data());
}

bool isLoopback(const HardwareAddress& address) { return (address.flags & IFF_LOOPBACK) != 0; }

bool isLoopback(const Ipv4Address& address) {
    return (address.flags & IFF_LOOPBACK) != 0 || address.octets[0] == kLoopbackNetwork;
}

bool isUp(const Ipv4Address& address) { return (address.flags & IFF_UP) != 0; }

std::string dottedText(const Ipv4Address& address) {
    std::string out;
    for (std::size_t i = 0; i < address.octets.size(); ++i) {
        if (i > 0) out.push_back('.');
        out += std::to_string(address.octets[i]);
    }
    return out;
}

}  // namespace talvery::machine
