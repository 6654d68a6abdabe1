// What Linux tells about this computer's network: the interfaces with their hardware and IPv4
// addresses (getifaddrs) and the host name. Thin wrapper; the choices are made by the callers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvery::machine {

// The link-layer address of one interface (AF_PACKET), in the kernel's interface order.
struct HardwareAddress {
    std::string interfaceName;
    unsigned flags = 0;               // IFF_* of the interface
    std::vector<std::uint8_t> bytes;  // empty for interfaces without one (tunnels)
};

// One IPv4 address of an interface; an interface may carry several.
struct Ipv4Address {
    std::string interfaceName;
    unsigned flags = 0;                    // IFF_* of the interface
    std::array<std::uint8_t, 4> octets{};  // in network order: 10.0.0.5 is {10, 0, 0, 5}
};

struct InterfaceList {
    std::vector<HardwareAddress> hardware;
    std::vector<Ipv4Address> ipv4;
};

// Every interface address of the machine; nullopt when the system refuses the list.
std::optional<InterfaceList> tryListInterfaces();

// The host name (kernel node name); nullopt when the call fails.
std::optional<std::string> tryHostName();

bool isLoopback(const HardwareAddress& address);
bool isLoopback(const Ipv4Address& address);
bool isUp(const Ipv4Address& address);

// Dotted decimal form: "192.168.0.10".
std::string dottedText(const Ipv4Address& address);

}  // namespace talvery::machine
