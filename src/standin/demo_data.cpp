// Route files into stand-in routes, and the stand-in's record into JSON lines.
#include "standin/demo_data.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "json/json.hpp"

namespace talvery::standin {

namespace {

// A route file whose top object has this member answers by request content; the member's text
// names the request member to look up.
constexpr std::string_view kPorMembro = "standin_by_member";
constexpr std::string_view kListaVazia = R"({"RET":0,"OBJ":[]})";

// Binary mode keeps the bytes as stored. The exception for an unreadable file reaches callers
// through routeFileHandler, which puts the file name in front.
std::string lerArquivo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The member's text at the top of the body or inside one of its objects (a packet's record
// sits one level down, in "OBJ" or as the array's first element).
const json::Value* membroDoPedido(const json::Value& corpo, std::string_view nome) {
    // A match at the top wins over a nested one. The returned pointer leads into `corpo`, so the
    // caller must keep that value alive while using it.
    if (const json::Value* v = corpo.find(nome)) return v;
    const auto procurarEm = [&](const json::Value& filho) -> const json::Value* {
        if (filho.isObject()) return filho.find(nome);
        if (filho.isArray() && !filho.items().empty()) return filho.items().front().find(nome);
        return nullptr;
    };
    // Only the first element of an array counts: for [{"A":"1"},{"A":"2"}] a lookup of "A" gives
    // "1".
    if (corpo.isArray()) return procurarEm(corpo);
    for (const auto& [_, filho] : corpo.members()) {
        if (const json::Value* v = procurarEm(filho)) return v;
    }
    return nullptr;
}

// Turns the file into a lookup table once, so the handler no longer needs `arquivo`. The caller
// must have checked that kPorMembro is present, because its lookup is dereferenced untested. With
// "standin_by_member":"COD" and a "replies" entry "7", the request {"OBJ":{"COD":"7"}} is answered
// with the body under "7".
Handler respostaPorMembro(const json::Value& arquivo) {
    struct Tabela {
        std::string membro;
        std::vector<std::pair<std::string, std::string>> respostas;
        std::string padrao;
    };
    // Shared, so copies of the handler use one table; nothing changes it after this function
    // returns.
    auto t = std::make_shared<Tabela>();
    t->membro = arquivo.find(kPorMembro)->text();
    if (const json::Value* r = arquivo.find("replies")) {
        for (const auto& [valor, corpo] : r->members())
            t->respostas.emplace_back(valor, json::write(corpo));
    }
    const json::Value* padrao = arquivo.find("default");
    t->padrao = padrao ? json::write(*padrao) : std::string(kListaVazia);
    return [t](const ReceivedRequest& pedido) {
        std::string valor;
        try {
            const json::Value corpo = json::parse(pedido.body);
            // Valid JSON without the member leaves `valor` empty, which normally ends at the
            // default reply; the form fields are not tried then.
            if (const json::Value* v = membroDoPedido(corpo, t->membro)) valor = v->text();
        } catch (const std::exception&) {
            // A body that is not JSON, such as the form "COD=7", is looked up among the query and
            // form fields instead.
            valor = pedido.field(t->membro);
        }
        for (const auto& [chave, corpo] : t->respostas) {
            // The comparison is on exact text, so "07" does not match the entry "7".
            if (chave == valor) return Reply::json(corpo);
        }
        return Reply::json(t->padrao);
    };
}

}  // namespace

Handler routeFileHandler(const std::filesystem::path& file) {
    json::Value corpo;
    try {
        corpo = json::parse(lerArquivo(file));
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    if (corpo.isObject() && corpo.find(kPorMembro) != nullptr) return respostaPorMembro(corpo);
    // Serialized once, when the handler is made: a later edit of the file shows only after the
    // handler is made again.
    const Reply resposta = Reply::json(json::write(corpo));
    return [resposta](const ReceivedRequest&) { return resposta; };
}

int serveDataSet(CloudStandin& standin, const std::filesystem::path& dir) {
    if (!std::filesystem::is_directory(dir)) {
        throw std::runtime_error("no data set folder " + dir.string());
    }
    std::vector<std::filesystem::path> arquivos;
    for (const auto& entrada : std::filesystem::recursive_directory_iterator(dir)) {
        // The extension is compared with case, so "X.JSON" is left out.
        if (entrada.is_regular_file() && entrada.path().extension() == ".json") {
            arquivos.push_back(entrada.path());
        }
    }
    // Templates and exact paths may both be present; the stand-in prefers the exact one
    // whatever the order, but a sorted walk keeps the installation repeatable.
    std::sort(arquivos.begin(), arquivos.end());
    int instaladas = 0;
    for (const auto& arquivo : arquivos) {
        const std::filesystem::path rel = std::filesystem::relative(arquivo, dir);
        auto partes = rel.begin();
        // A route needs at least two parts, the method folder and a path below it.
        if (std::distance(rel.begin(), rel.end()) < 2) continue;  // a file beside the methods
        const std::string metodo = partes->string();
        std::filesystem::path caminho;
        // For "POST/TALVERY_PDV/TOKEN.json" the method is "POST" and the remaining parts join to
        // "TALVERY_PDV/TOKEN.json", which loses its extension next.
        for (++partes; partes != rel.end(); ++partes) caminho /= *partes;
        caminho.replace_extension();
        // The generic form has forward slashes on every platform, as route paths need. A bad file
        // throws here, leaving the routes of the files sorted before it installed.
        standin.route(metodo, caminho.generic_string(), routeFileHandler(arquivo));
        ++instaladas;
    }
    return instaladas;
}

void writeRecord(const CloudStandin& standin, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + file.string());
    for (const ReceivedRequest& r : standin.received()) {
        json::Value linha = json::Value::object();
        linha.add("method", json::Value::string(r.method));
        linha.add("path", json::Value::string(r.path));
        linha.add("query", json::Value::string(r.query));
        linha.add("body", json::Value::string(r.body));
        out << json::write(linha) << '\n';
    }
    // Flushing here brings out write errors still held back by buffering, such as a full disk,
    // which the stream's destructor would swallow.
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace talvery::standin
