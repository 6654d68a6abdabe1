// The profile-file lookup behind the IP.INI readers.
#include "service/settings.hpp"

#include <fstream>
#include <sstream>

#include "core/text.hpp"
#include "service/dm_principal.hpp"

namespace talvery::service {

namespace {

// Looks up one key of the profile file and turns what it finds into the service's settings.
// lerValorIni reads the whole file on each call, walks it line by line and tells an absent key,
// nullopt, from an empty value. The three readers build on it, each with its own default, and
// catch what the lookup throws; the profile reader also logs the number it settles on.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::size_t kQuotePairLength = 2;

std::string_view unquoted(std::string_view value) {
    // The length check leaves a lone quote as it is, since one character would otherwise match
    // itself as both ends.
    if (value.size() >= kQuotePairLength && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - kQuotePairLength);
    }
    return value;
}

// A section header "[name]" gives its trimmed name.
std::optional<std::string_view> sectionName(std::string_view line) {
    // The caller has trimmed the line. A bracket that never closes makes it an ordinary line, and
    // text after the closing one is ignored.
    if (!line.starts_with('[')) return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return text::trim(line.substr(1, close - 1));
}

}  // namespace

std::filesystem::path settingsFile(const Paths& paths) { return paths.conf() / kSettingsFileName; }

std::optional<std::string> lerValorIni(const std::filesystem::path& file, std::string_view section,
                                       std::string_view key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::string contents = buffer.str();
    std::string_view rest(contents);
    if (rest.starts_with(kUtf8Bom)) rest.remove_prefix(kUtf8Bom.size());

    bool inSection = false;
    bool sectionSeen = false;
    while (!rest.empty()) {
        const auto end = rest.find_first_of("\r\n");
        const std::string_view line = text::trim(rest.substr(0, end));
        // A CR LF pair ends two lines, the second one empty and passed over for want of an equals
        // sign.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (const auto name = sectionName(line)) {
            // Only the first section of the name is searched.
            if (inSection) return std::nullopt;
            inSection = !sectionSeen && text::equalsIgnoreCase(*name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection) continue;
        // Only the first equals sign splits the line, so URL=a=b gives a=b.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        if (text::equalsIgnoreCase(text::trim(line.substr(0, equals)), key)) {
            // Trimming comes before unquoting, so blanks inside the quotes stay.
            return std::string(unquoted(text::trim(line.substr(equals + 1))));
        }
    }
    return std::nullopt;
}

std::string LerUrlServidor(const Paths& paths, std::string_view padrao) {
    try {
        return lerValorIni(settingsFile(paths), kSecaoServidor, kChaveUrl)
            .value_or(std::string(padrao));
    } catch (...) {
        // A thrown error gives the empty text, while a missing file or key gives padrao.
        return {};
    }
}

std::string LerTipoServico(const Paths& paths) {
    try {
        return lerValorIni(settingsFile(paths), kSecaoServidor, kChaveServico)
            .value_or(std::string(kServicoPadrao));
    } catch (...) {
        return {};
    }
}

int LerPerfilServidor(Tdmp& dmp) {
    int perfil = kPerfilPadrao;
    try {
        if (const auto value =
                lerValorIni(settingsFile(dmp.paths()), kSecaoServidor, kChavePerfil)) {
            perfil = text::tryParseInt32(*value).value_or(kPerfilPadrao);
        }
    } catch (...) {
        perfil = kPerfilPadrao;
    }
    dmp.logRetorno("Perfil Servidor:" + std::to_string(perfil));
    return perfil;
}

}  // namespace talvery::service
