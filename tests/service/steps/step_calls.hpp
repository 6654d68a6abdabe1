// The checked-in call table of the steps (src/service/steps/step_calls.tsv) read for tests: each
// entry with the calls it makes on the cloud, and the match of a call against a request the
// stand-in recorded.
#pragma once

#include <cctype>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvery::sync::testing {

// The table's own path, handed in by the build.
#ifdef TALVERY_STEP_CALLS_TSV
inline constexpr std::string_view kStepCallsTsv = TALVERY_STEP_CALLS_TSV;
#endif

inline constexpr std::string_view kStepCallsHeader = "entry\tcalls";
inline constexpr std::string_view kCallSeparator = "; ";
inline constexpr std::string_view kLocalPrefix = "local ";

// One line of the table: the entry's name and its calls, in the table's order.
struct StepCalls {
    std::string entry;
    std::vector<std::string> calls;
};

// One call split up: a request (method and path without a leading "/") or, for an entry that
// makes none, the local table it works on.
struct Call {
    std::string method;  // empty for a local entry
    std::string path;
    std::string table;
};

namespace detail {

inline bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

inline bool isName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!isNameChar(c)) return false;
    }
    return true;
}

inline std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> out;
    while (true) {
        const auto barra = path.find('/');
        out.push_back(path.substr(0, barra));
        if (barra == std::string_view::npos) return out;
        path.remove_prefix(barra + 1);
    }
}

inline bool isPlaceholder(std::string_view s) {
    return s.size() > 2 && s.front() == '{' && s.back() == '}' && isName(s.substr(1, s.size() - 2));
}

inline std::string_view withoutLeadingSlash(std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return path;
}

}  // namespace detail

// The call split into its parts; nothing when it has none of the table's forms:
// "POST ROTINA/FUNCAO", "<METHOD> <path with {placeholders}>" or "local <table>".
inline std::optional<Call> parseCall(std::string_view texto) {
    if (texto.starts_with(kLocalPrefix)) {
        const std::string_view tabela = texto.substr(kLocalPrefix.size());
        if (!detail::isName(tabela)) return std::nullopt;
        return Call{{}, {}, std::string(tabela)};
    }
    const auto espaco = texto.find(' ');
    if (espaco == std::string_view::npos) return std::nullopt;
    const std::string_view metodo = texto.substr(0, espaco);
    const std::string_view caminho = texto.substr(espaco + 1);
    constexpr std::string_view kMetodos[] = {"GET", "POST", "PUT", "PATCH", "DELETE"};
    bool conhecido = false;
    for (const auto m : kMetodos) conhecido = conhecido || m == metodo;
    if (!conhecido) return std::nullopt;
    for (const auto s : detail::segments(caminho)) {
        if (!detail::isName(s) && !detail::isPlaceholder(s)) return std::nullopt;
    }
    return Call{std::string(metodo), std::string(caminho), {}};
}

// Whether a recorded request (method and path, with or without the leading "/") is this call:
// the methods equal, the same number of segments, each equal or matched by a placeholder (which
// takes any one segment, an empty one too: a step asking with an empty value still made the call).
inline bool callMatches(std::string_view call, std::string_view method, std::string_view path) {
    const auto c = parseCall(call);
    if (!c || c->method.empty() || c->method != method) return false;
    const auto esperado = detail::segments(c->path);
    const auto recebido = detail::segments(detail::withoutLeadingSlash(path));
    if (esperado.size() != recebido.size()) return false;
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        if (!detail::isPlaceholder(esperado[i]) && esperado[i] != recebido[i]) return false;
    }
    return true;
}

// The whole table in its order. Throws on a missing file, a wrong header or a line without
// exactly one tab; the forms of the calls are left to parseCall.
inline std::vector<StepCalls> readStepCalls(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    std::string linha;
    if (!std::getline(in, linha) || linha != kStepCallsHeader) {
        throw std::runtime_error(file + ": the first line is not the header");
    }
    std::vector<StepCalls> tabela;
    while (std::getline(in, linha)) {
        if (linha.empty()) continue;
        const auto tab = linha.find('\t');
        if (tab == std::string::npos || linha.find('\t', tab + 1) != std::string::npos) {
            throw std::runtime_error(file + ": not two columns: " + linha);
        }
        StepCalls entrada{linha.substr(0, tab), {}};
        std::string_view resto = std::string_view(linha).substr(tab + 1);
        while (true) {
            const auto sep = resto.find(kCallSeparator);
            entrada.calls.emplace_back(resto.substr(0, sep));
            if (sep == std::string_view::npos) break;
            resto.remove_prefix(sep + kCallSeparator.size());
        }
        tabela.push_back(std::move(entrada));
    }
    return tabela;
}

}  // namespace talvery::sync::testing
