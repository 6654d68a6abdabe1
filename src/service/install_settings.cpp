// Reading and writing the owner-only installation settings file.
#include "service/install_settings.hpp"

#include "core/text.hpp"
#include "service/arquivo_privado.hpp"

namespace talvery::service {

namespace fs = std::filesystem;

namespace {

// Shared by load, which skips lines starting with it, and validKey, which refuses a key that would
// be read back as a comment.
constexpr char kCommentMark = '#';

// Being noreturn, it can end require without a return value after it.
[[noreturn]] void fail(const fs::path& file, const std::string& what) {
    throw InstallSettingsError("Configuração da instalação " + file.string() + ": " + what);
}

// Accepts only a key that load would read back unchanged: outer spaces would be trimmed, and a "="
// or a line break would cut it short.
bool validKey(std::string_view key) {
    return !key.empty() && key.front() != kCommentMark && key == text::trim(key) &&
           key.find_first_of("=\r\n") == std::string_view::npos;
}

// A "=" or outer spaces may stay in a value, since load splits at the first "=" and does not trim
// what follows.
bool validValue(std::string_view value) {
    return value.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

fs::path InstallSettings::defaultFile(const Paths& paths) {
    return paths.conf() / kInstallSettingsFileName;
}

InstallSettings InstallSettings::load(const fs::path& file, std::string_view contaServico) {
    std::string contents;
    try {
        contents = lerArquivoSegredo(file, contaServico);
    } catch (const ArquivoSegredoRecusado& e) {
        fail(file, e.what());
    }

    InstallSettings settings;
    settings.source_ = file;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < contents.size()) {
        // A last line without a break ends at the size of the text. For "a=1\n" the break is at 3
        // and start becomes 4, so no empty line follows.
        auto end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        std::string_view line(contents.data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (text::trim(line).empty() || text::trim(line).front() == kCommentMark) continue;
        // Only the first "=" splits: "k = a=b" gives the key "k" and the value " a=b", its leading
        // space kept.
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            fail(file, "linha " + std::to_string(lineNumber) + " sem \"=\"");
        }
        const std::string key(text::trim(line.substr(0, equals)));
        if (key.empty()) fail(file, "linha " + std::to_string(lineNumber) + " sem chave");
        // Skipping a repeated key keeps each key once in entries_, which set relies on when it
        // stops at the first match.
        if (settings.find(key)) continue;
        settings.entries_.emplace_back(key, std::string(line.substr(equals + 1)));
    }
    return settings;
}

void InstallSettings::save(const fs::path& file) const {
    std::string contents;
    // Comments, blank lines and repeated keys never reach entries_, so saving a loaded file drops
    // them.
    for (const auto& [key, value] : entries_) contents += key + "=" + value + "\n";
    try {
        gravarArquivoPrivado(file, contents);
    } catch (const Error& e) {
        throw InstallSettingsError("Configuração da instalação: " + std::string(e.what()));
    }
}

std::optional<std::string> InstallSettings::find(std::string_view key) const {
    for (const auto& [k, value] : entries_) {
        if (k == key) return value;
    }
    return std::nullopt;
}

std::string InstallSettings::require(std::string_view key) const {
    if (auto value = find(key)) return *value;
    fail(source_, "falta a chave \"" + std::string(key) + "\"");
}

void InstallSettings::set(std::string_view key, std::string_view value) {
    if (!validKey(key) || !validValue(value)) {
        fail(source_, "chave ou valor inválido para \"" + std::string(key) + "\"");
    }
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    entries_.emplace_back(std::string(key), std::string(value));
}

DatabasePasswordSettings databasePasswordSettings(const InstallSettings& settings) {
    // The braces are evaluated in order, so with several keys missing the error names the first.
    // The order must match the struct's members.
    return {settings.require(kDbPasswordSeedKey), settings.require(kDbPasswordKeyKey),
            settings.require(kDbFallbackPasswordKey)};
}

}  // namespace talvery::service
