// The kept version list and the last refused row, as small JSON files in the state folder.
#include "service/update/versoes_publicadas.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "core/error.hpp"
#include "json/json.hpp"
#include "service/arquivo_privado.hpp"

namespace talvery::service {
namespace fs = std::filesystem;

namespace {

// Writes the published list and the refused row as JSON built by paraJson, and reads them back
// from the state folder. The two files fail differently: an unwritable list is an error for the
// caller, while trouble with the refused row costs at most a repeated log entry. The refused row
// is compared as text, never parsed.
constexpr std::string_view kMembroVersoes = "VERSOES";
constexpr std::string_view kReferencia = "REFERENCIA";
constexpr std::string_view kVersao = "VERSAO";
constexpr std::string_view kLink = "LINK";
constexpr std::string_view kHash = "HASH";

fs::path arquivoRecusa(const Paths& paths) { return paths.estado() / kArquivoVersaoRecusada; }

json::Value paraJson(const VersaoPublicada& v) {
    json::Value o = json::Value::object();
    o.add(std::string(kReferencia), json::Value::string(v.referencia));
    o.add(std::string(kVersao), json::Value::string(v.versao));
    o.add(std::string(kLink), json::Value::string(v.link));
    o.add(std::string(kHash), json::Value::string(v.hash));
    return o;
}

// The exception stays inside this file: lerVersoesPublicadas catches it and gives up the whole
// list.
std::string membro(const json::Value& o, std::string_view nome) {
    const json::Value* v = o.find(nome);
    if (!v || !v->isString()) throw Error("membro " + std::string(nome) + " ausente");
    return v->raw();
}

// An unopenable file gives std::nullopt and an empty one the empty text, so registrarRecusa can
// tell "nothing remembered" from any remembered text.
std::optional<std::string> lerTexto(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

void gravar(const Paths& paths, const fs::path& arquivo, const std::string& texto) {
    try {
        // The folder must exist before the file is written; its filesystem_error is turned into
        // Error, the type the header promises.
        criarPastaPrivada(paths.estado());
    } catch (const fs::filesystem_error& e) {
        throw Error(e.what());
    }
    gravarArquivoPrivado(arquivo, texto);
}

// A missing row is remembered too, as the text "null", so its refusal is also new only once.
std::string textoLinha(const std::optional<VersaoPublicada>& linha) {
    return linha ? json::write(paraJson(*linha)) : std::string("null");
}

}  // namespace

fs::path arquivoVersoesPublicadas(const Paths& paths) {
    return paths.estado() / kArquivoVersoesPublicadas;
}

void gravarVersoesPublicadas(const Paths& paths, const VersoesPublicadas& versoes) {
    json::Value lista = json::Value::array();
    for (const VersaoPublicada& v : versoes) lista.push(paraJson(v));
    json::Value raiz = json::Value::object();
    raiz.add(std::string(kMembroVersoes), std::move(lista));
    gravar(paths, arquivoVersoesPublicadas(paths), json::write(raiz));
}

std::optional<VersoesPublicadas> lerVersoesPublicadas(const Paths& paths) {
    const std::optional<std::string> texto = lerTexto(arquivoVersoesPublicadas(paths));
    if (!texto) return std::nullopt;
    try {
        const json::Value raiz = json::parse(*texto);
        const json::Value* lista = raiz.find(kMembroVersoes);
        if (!lista || !lista->isArray()) return std::nullopt;
        VersoesPublicadas out;
        // One entry with a missing or non-text member discards the whole list rather than leaving
        // a shorter one that looks complete. An empty array is still a valid, empty list.
        for (const json::Value& item : lista->items()) {
            out.push_back({membro(item, kReferencia), membro(item, kVersao), membro(item, kLink),
                           membro(item, kHash)});
        }
        return out;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool registrarRecusa(const Paths& paths, const std::optional<VersaoPublicada>& linha) {
    const std::string texto = textoLinha(linha);
    // The comparison relies on paraJson adding its members in a fixed order: any change there
    // makes a remembered row look new once. With no file the left side is std::nullopt, which
    // equals no text.
    if (lerTexto(arquivoRecusa(paths)) == texto) return false;
    try {
        gravar(paths, arquivoRecusa(paths), texto);
    } catch (const std::exception&) {
        // Unable to remember it, the refusal is logged again next time: better than never.
    }
    return true;
}

void esquecerRecusa(const Paths& paths) {
    std::error_code ignored;
    // A file that is already gone is no error. Afterwards the same row, if refused again, counts
    // as new and is logged.
    fs::remove(arquivoRecusa(paths), ignored);
}

}  // namespace talvery::service
