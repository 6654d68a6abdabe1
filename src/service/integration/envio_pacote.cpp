// Sending packets and REST calls through the main data module, the packet log with credential
// values masked, the version text and the clean-up of old temporary files.
#include "service/integration/envio_pacote.hpp"

#include <array>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/text.hpp"

namespace talvery::service::TwsTalvery {

namespace {

constexpr std::string_view kLinha = "\r\n";
constexpr std::string_view kAcceptJson = "application/json";
constexpr std::string_view kExtensaoTmp = ".txt";
// Temporary files older than this many whole days go.
constexpr int kDiasTmp = 7;

// Parts of a member name (any case) that mark a value the log must not show: passwords, PINs,
// client secrets, tokens, activation codes, certificates.
constexpr std::array<std::string_view, 6> kTrechosCredencial = {"senha", "password", "secret",
                                                                "token", "ativacao", "certificado"};
constexpr std::string_view kPin = "pin";

bool isCredentialMember(std::string_view name) {
    const std::string lower = text::lowerAscii(name);
    for (const auto part : kTrechosCredencial) {
        if (lower.find(part) != std::string::npos) return true;
    }
    // "pin" only as a whole word at the end or between underscores ("unn_ds_nfe_pin", "nfePin"),
    // not inside another word ("shipping").
    if (lower.ends_with(kPin)) return true;
    return lower.find(std::string("_") + std::string(kPin) + "_") != std::string::npos;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::size_t skipBlanks(std::string_view t, std::size_t i) {
    while (i < t.size() && isBlank(t[i])) ++i;
    return i;
}

// Index just after the string literal that opens at `i`, or npos when it is not closed.
std::size_t stringEnd(std::string_view t, std::size_t i) {
    for (std::size_t j = i + 1; j < t.size(); ++j) {
        if (t[j] == '\\') {
            ++j;
        } else if (t[j] == '"') {
            return j + 1;
        }
    }
    return std::string_view::npos;
}

// Index just after a bare value (number, true, false, null) that starts at `i`.
std::size_t bareEnd(std::string_view t, std::size_t i) {
    while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && !isBlank(t[i])) ++i;
    return i;
}

}  // namespace

std::string MascararPacote(std::string_view t) {
    std::string out;
    out.reserve(t.size());
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] != '"') {
            out += t[i++];
            continue;
        }
        const std::size_t end = stringEnd(t, i);
        if (end == std::string_view::npos) {
            out.append(t.substr(i));
            break;
        }
        const std::string_view name = t.substr(i + 1, end - i - 2);
        out.append(t.substr(i, end - i));
        i = end;
        const std::size_t colon = skipBlanks(t, i);
        if (colon >= t.size() || t[colon] != ':' || !isCredentialMember(name)) continue;
        const std::size_t value = skipBlanks(t, colon + 1);
        out.append(t.substr(i, value - i));
        i = value;
        if (value >= t.size()) break;
        std::size_t valueEnd = value;
        if (t[value] == '"') {
            valueEnd = stringEnd(t, value);
            if (valueEnd == std::string_view::npos) valueEnd = t.size();
        } else if (t[value] != '{' && t[value] != '[') {
            valueEnd = bareEnd(t, value);
            // null, true and false tell nothing.
            const std::string_view bare = t.substr(value, valueEnd - value);
            if (bare == "null" || bare == "true" || bare == "false") valueEnd = value;
        }
        if (valueEnd == value) continue;  // objects and arrays are walked member by member
        out += '"';
        out += kMascaraPacote;
        out += '"';
        i = valueEnd;
    }
    return out;
}

bool EnviaPacotePor(Tdmp& dmp, cloud::TPacoteJson& pj, std::string_view rotina,
                    std::string_view Funcao, json::Value& Dados, bool vFreeDados, bool vlog) {
    std::string pacote = json::write(Dados);
    if (vFreeDados) Dados = json::Value();
    if (vlog) {
        dmp.logRetorno("Envia Pacote" + std::string(kLinha) + "Rotina:" + std::string(rotina) +
                       std::string(kLinha) + "Função:" + std::string(Funcao) + std::string(kLinha) +
                       "Pacote:" + MascararPacote(pacote));
    }
    pj.Rotina = std::string(rotina);
    pj.Funcao = std::string(Funcao);
    pj.Pacote = std::move(pacote);
    const bool ok = pj.Enviar(true);
    if (vlog) dmp.logRetorno("Retorno" + std::string(kLinha) + MascararPacote(pj.retorno));
    return ok;
}

std::string EnviaPacote(Tdmp& dmp, std::string_view rotina, std::string_view Funcao,
                        json::Value& Dados, bool vFreeDados, bool vlog) {
    EnviaPacotePor(dmp, dmp.pjDados, rotina, Funcao, Dados, vFreeDados, vlog);
    return dmp.pjDados.retorno;
}

bool EnviaPacoteBoolean(Tdmp& dmp, std::string_view rotina, std::string_view Funcao,
                        json::Value& Dados, bool vFreeDados) {
    return EnviaPacotePor(dmp, dmp.pjDados, rotina, Funcao, Dados, vFreeDados, true);
}

void EnviarPacote(Tdmp& dmp, const RequestCallback& Request, const ResponseCallback& Response) {
    // The request lives on this frame, so it is released also when the call or the callback
    // raises.
    http::Request req;
    req.accept = std::string(kAcceptJson);
    if (Request) Request(req);
    if (req.resource.empty()) dmp.logRetorno(kMsgRecursoNaoDefinido);
    dmp.JsonConnection1.Requisitar(req);
    if (Response) Response(req.response ? *req.response : http::Response{});
}

void getEXEVersion(std::string& versao) {
    try {
        versao = kVersaoExe;
    } catch (...) {
        versao.clear();
    }
}

void ApagarTmp(const Tdmp& dmp) {
    using namespace std::chrono;
    std::error_code error;
    const auto folder = dmp.paths().tmp();
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (!entry.is_regular_file(entryError)) continue;
        if (!text::equalsIgnoreCase(entry.path().extension().string(), kExtensaoTmp)) continue;
        const auto modified = entry.last_write_time(entryError);
        if (entryError) continue;
        if (floor<days>(now - modified).count() > kDiasTmp) {
            std::filesystem::remove(entry.path(), entryError);
        }
    }
}

bool RecursiveDelete(const std::filesystem::path& FullPath) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(FullPath, error))) return false;
    for (const auto& entry : fs::directory_iterator(FullPath, error)) {
        std::error_code entryError;
        if (entry.is_directory(entryError) && !entry.is_symlink(entryError)) {
            RecursiveDelete(entry.path());
            continue;
        }
        if (!entry.is_symlink(entryError)) {
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add,
                            entryError);
        }
        fs::remove(entry.path(), entryError);
    }
    return fs::remove(FullPath, error) && !error;
}

}  // namespace talvery::service::TwsTalvery
