// What the service says about the computer it runs on: the hardware address, the computer
// name, the local and public IPv4 addresses, and a named parameter of a connection. None of
// these routines throws; each answers its empty or start value when it cannot tell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/client.hpp"
#include "platform/machine/interfaces.hpp"

namespace talvery::utils {

// The hardware address when there is none to tell.
inline constexpr std::string_view kSemEnderecoFisico = "-----";
// The setting's default IP-echo page: its reply is the caller's public IPv4 address alone.
inline constexpr std::string_view kEnderecoEcoIpPadrao = "https://api.ipify.org";
// A connection parameter's value is cut to this many characters.
inline constexpr std::size_t kMaxParametroConexao = 100;

// Two-digit upper-case hexadecimal pairs joined by hyphens (00-1A-2B-3C-4D-5E); "-----" for
// an address without bytes.
std::string formatHardwareAddress(std::span<const std::uint8_t> bytes);

// The bytes of the `index`-th interface (0-based) that is not the loopback and has a hardware
// address that is not all zeros; nullopt when there is no such interface.
std::optional<std::vector<std::uint8_t>> chooseHardwareAddress(
    const std::vector<machine::HardwareAddress>& addresses, int index);

// The dotted text of the first IPv4 address of an interface that is up and not the loopback;
// empty when there is none.
std::string chooseLocalIpv4(const std::vector<machine::Ipv4Address>& addresses);

// The reply's characters "0" to "9" and ".", in order, trimmed.
std::string extractIpText(std::string_view reply);

// The hardware address of interface `indice` (callers pass 0), "-----" when unavailable.
std::string ObterMacAddress(int indice);
// The computer name; empty when it cannot be read.
std::string ObterNomeComputador();
// The name the site login sends; the same host name, empty on error.
std::string ObterNomeMaquina();
// The first IPv4 address of the machine's interfaces that is not the loopback; empty when
// there is none. (The host-name lookup would answer 127.0.1.1 on Debian.)
std::string ObterIpLocal();
// The public IPv4 address as the echo page at `enderecoEco` reports it; empty on any error,
// including a reply whose status is not 2xx and one past `limiteResposta` bytes.
std::string ObterIpPublico(std::string_view enderecoEco = kEnderecoEcoIpPadrao,
                           std::size_t limiteResposta = http::kDefaultReplyLimit);
// The value after the first "=" of the first parameter line containing `nome` (exact case),
// the whole line when it has no "="; at most 100 characters; empty when no line contains it.
std::string ObterParametroConexao(std::span<const std::string> parametros, std::string_view nome);

}  // namespace talvery::utils
