// The machine-identity routines over the Linux interface list, the host name and an HTTP GET.
#include "service/utils/machine_identity.hpp"

#include <algorithm>

#include "framework/cloud/envelope.hpp"
#include "core/text.hpp"
#include "platform/http/client.hpp"
#include "platform/http/request.hpp"
#include "service/utils/text_units.hpp"

namespace talvery::utils {

namespace {

// Reads the interface list, the host name or an echo page and reduces the answer to one text. The
// choosing and formatting steps work on plain values, apart from the system calls, so the Obter
// routines only fetch, pass the result on and turn a missing answer or an exception into the
// fallback text. No state is kept: each call asks the system again.
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned kNibbleBits = 4;
constexpr std::uint8_t kLowNibble = 0x0F;
// Echo pages may compress their reply; the HTTP layer decodes what it announced.
constexpr std::string_view kCodificacoesAceitas = "gzip, deflate";

}  // namespace

std::string formatHardwareAddress(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::string(kSemEnderecoFisico);
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) out.push_back('-');
        // The high half of the byte goes first: 0x1A gives 1 and then A, hence "1A".
        out.push_back(kHexDigits[bytes[i] >> kNibbleBits]);
        out.push_back(kHexDigits[bytes[i] & kLowNibble]);
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> chooseHardwareAddress(
    const std::vector<machine::HardwareAddress>& addresses, int index) {
    // A negative index would never equal seen; it is answered before the walk.
    if (index < 0) return std::nullopt;
    int seen = 0;
    for (const auto& address : addresses) {
        if (machine::isLoopback(address)) continue;
        // Tunnels and similar interfaces report an empty or all-zero address: no identity.
        const bool allZero = std::all_of(address.bytes.begin(), address.bytes.end(),
                                         [](std::uint8_t b) { return b == 0; });
        if (allZero) continue;
        // Skipped interfaces do not count towards the index: with a loopback, an all-zero tunnel
        // and a network card, index 0 is the card.
        if (seen == index) return address.bytes;
        ++seen;
    }
    return std::nullopt;
}

std::string chooseLocalIpv4(const std::vector<machine::Ipv4Address>& addresses) {
    for (const auto& address : addresses) {
        // The list's own order decides when several interfaces qualify.
        if (machine::isUp(address) && !machine::isLoopback(address)) {
            return machine::dottedText(address);
        }
    }
    return {};
}

std::string extractIpText(std::string_view reply) {
    std::string out;
    for (char c : reply) {
        if ((c >= '0' && c <= '9') || c == '.') out.push_back(c);
    }
    return out;
}

std::string ObterMacAddress(int indice) {
    try {
        const auto interfaces = machine::tryListInterfaces();
        if (!interfaces) return std::string(kSemEnderecoFisico);
        const auto bytes = chooseHardwareAddress(interfaces->hardware, indice);
        if (!bytes) return std::string(kSemEnderecoFisico);
        return formatHardwareAddress(*bytes);
    } catch (...) {
        // Both failures, no list and an exception, end in the same "-----" as an index past the
        // last usable interface.
        return std::string(kSemEnderecoFisico);
    }
}

std::string ObterNomeComputador() {
    try {
        return machine::tryHostName().value_or(std::string());
    } catch (...) {
        return {};
    }
}

std::string ObterNomeMaquina() { return ObterNomeComputador(); }

std::string ObterIpLocal() {
    try {
        const auto interfaces = machine::tryListInterfaces();
        return interfaces ? chooseLocalIpv4(interfaces->ipv4) : std::string();
    } catch (...) {
        return {};
    }
}

std::string ObterIpPublico(std::string_view enderecoEco, std::size_t limiteResposta) {
    try {
        http::Client client;
        // The limit has to be set before execute, which reads the reply; a larger one ends in the
        // catch below.
        client.setReplyLimit(limiteResposta);
        http::Request request(http::Method::Get, std::string());
        request.acceptEncoding = std::string(kCodificacoesAceitas);
        const http::Response response = client.execute(enderecoEco, request);
        // The digits of an error page must not pass for an address, so the status is checked
        // before the content is filtered.
        if (!cloud::isSuccessStatus(response.status)) return {};
        return std::string(text::trim(extractIpText(response.content)));
    } catch (...) {
        return {};
    }
}

std::string ObterParametroConexao(std::span<const std::string> parametros, std::string_view nome) {
    // An empty name is contained in no line, as a substring search for nothing finds nothing.
    if (nome.empty()) return {};
    for (const std::string& linha : parametros) {
        // The name may stand anywhere in the line, the value included, and the first such line
        // wins even if a later one fits better.
        if (linha.find(nome) == std::string::npos) continue;
        const std::size_t igual = linha.find('=');
        // Only the first "=" separates: "Options=a=b" gives "a=b".
        const std::string_view valor = igual == std::string::npos
                                           ? std::string_view(linha)
                                           : std::string_view(linha).substr(igual + 1);
        // The cut counts characters, not bytes, so an accented letter is not split.
        return std::string(detail::leftCharacters(valor, kMaxParametroConexao));
    }
    return {};
}

}  // namespace talvery::utils
