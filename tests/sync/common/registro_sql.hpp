// The statements the program ran, read back from the test server's statement log and split by
// the step markers PassosMarcados writes: which step wrote which columns of which table, and
// which conditions it read rows with.
#pragma once

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database/connection.hpp"
#include "sync/common/passos_marcados.hpp"

namespace talvery::sync::test {

// One statement of the log, lower-cased outside its quoted literals, double quotes dropped.
struct Instrucao {
    std::string passo;  // the innermost step running; empty between steps
    std::string texto;
    // The values bound to $1, $2, ... as the server logged them (none for a null).
    std::vector<std::optional<std::string>> valores;
    // The server process of the session that ran it.
    std::string sessao = {};
};

// A write: the table, 'U' (update, or the update of an insert's conflict), 'I' or 'D', the
// columns an update sets or an insert names, and the condition after its WHERE.
struct Escrita {
    std::string tabela;
    char tipo = 'U';
    std::vector<std::string> colunas;
    std::string condicao;
};

namespace registro_sql {

inline std::string normalizar(std::string_view sql) {
    std::string s;
    bool literal = false;
    for (char c : sql) {
        if (c == '\'') literal = !literal;
        if (!literal && c == '"') continue;
        if (!literal && (c == '\n' || c == '\t' || c == '\r')) c = ' ';
        s += literal ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// Where the word `palavra` starts at parenthesis depth 0 outside literals, from `de`; npos.
inline std::size_t noTopo(const std::string& s, std::string_view palavra, std::size_t de = 0) {
    int nivel = 0;
    bool literal = false;
    for (std::size_t i = de; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'') literal = !literal;
        if (literal) continue;
        if (c == '(') ++nivel;
        if (c == ')') --nivel;
        if (nivel != 0 || s.compare(i, palavra.size(), palavra) != 0) continue;
        const bool antes = i == 0 || !(std::isalnum(static_cast<unsigned char>(s[i - 1])) ||
                                       s[i - 1] == '_');
        const std::size_t f = i + palavra.size();
        const bool depois =
            f >= s.size() || !(std::isalnum(static_cast<unsigned char>(s[f])) || s[f] == '_');
        if (antes && depois) return i;
    }
    return std::string::npos;
}

inline std::string aparar(std::string_view v) {
    const auto a = v.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const auto b = v.find_last_not_of(' ');
    return std::string(v.substr(a, b - a + 1));
}

// The identifier at `i` (a schema or alias prefix dropped).
inline std::string nome(const std::string& s, std::size_t i) {
    std::string n;
    while (i < s.size() && s[i] == ' ') ++i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                            s[i] == '.')) {
        n += s[i++];
    }
    const auto ponto = n.rfind('.');
    return ponto == std::string::npos ? n : n.substr(ponto + 1);
}

// The split at depth 0 of `lista` by commas.
inline std::vector<std::string> partes(const std::string& lista) {
    std::vector<std::string> r;
    int nivel = 0;
    bool literal = false;
    std::string atual;
    for (char c : lista) {
        if (c == '\'') literal = !literal;
        if (!literal && c == '(') ++nivel;
        if (!literal && c == ')') --nivel;
        if (!literal && nivel == 0 && c == ',') {
            r.push_back(aparar(atual));
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!aparar(atual).empty()) r.push_back(aparar(atual));
    return r;
}

// The columns a SET list assigns: "a = x, t.b = y, (c, d) = (...)".
inline std::vector<std::string> colunasDoSet(const std::string& lista) {
    std::vector<std::string> cols;
    for (const std::string& p : partes(lista)) {
        const std::string alvo = aparar(p.substr(0, p.find('=')));
        if (!alvo.empty() && alvo.front() == '(') {
            for (const std::string& c : partes(alvo.substr(1, alvo.rfind(')') - 1))) {
                cols.push_back(nome(c, 0));
            }
        } else {
            cols.push_back(nome(alvo, 0));
        }
    }
    return cols;
}

// The end of a SET list: its WHERE, FROM or RETURNING at depth 0.
inline std::size_t fimDoSet(const std::string& s, std::size_t de) {
    std::size_t fim = s.size();
    for (std::string_view k : {"where", "from", "returning"}) fim = std::min(fim, noTopo(s, k, de));
    return fim;
}

}  // namespace registro_sql

// The write `texto` makes, if it is an UPDATE, INSERT or DELETE of one table.
inline std::optional<Escrita> escritaDe(const std::string& texto) {
    using namespace registro_sql;
    std::string s = aparar(texto);
    // A leading comment (the upload engine names its marks so) leaves the write what it is.
    while (s.rfind("/*", 0) == 0 && s.find("*/") != std::string::npos) {
        s = aparar(std::string_view(s).substr(s.find("*/") + 2));
    }
    Escrita e;
    auto condicao = [&](std::size_t de) {
        const std::size_t w = noTopo(s, "where", de);
        return w == std::string::npos ? std::string() : s.substr(w + 5);
    };
    if (s.rfind("update ", 0) == 0) {
        std::size_t i = 7;
        if (s.compare(i, 5, "only ") == 0) i += 5;
        e.tabela = nome(s, i);
        const std::size_t set = noTopo(s, "set", i);
        if (set == std::string::npos) return std::nullopt;
        const std::size_t fim = fimDoSet(s, set + 3);
        e.colunas = colunasDoSet(s.substr(set + 3, fim - set - 3));
        e.condicao = condicao(set);
        return e;
    }
    if (s.rfind("insert into ", 0) == 0) {
        e.tabela = nome(s, 12);
        const std::size_t abre = s.find('(', 12 + e.tabela.size());
        const std::size_t conflito = noTopo(s, "conflict");
        if (conflito != std::string::npos) {
            const std::size_t set = noTopo(s, "set", conflito);
            if (set != std::string::npos) {
                e.colunas = colunasDoSet(s.substr(set + 3, fimDoSet(s, set + 3) - set - 3));
                e.condicao = condicao(set);
                return e;
            }
        }
        e.tipo = 'I';
        if (abre != std::string::npos && abre < noTopo(s, "values") &&
            abre < noTopo(s, "select")) {
            for (const std::string& c : partes(s.substr(abre + 1, s.find(')', abre) - abre - 1))) {
                e.colunas.push_back(nome(c, 0));
            }
        }
        return e;
    }
    if (s.rfind("delete from ", 0) == 0) {
        e.tipo = 'D';
        e.tabela = nome(s, 12);
        e.condicao = condicao(12);
        return e;
    }
    return std::nullopt;
}

// Whether `texto` reads or writes `tabela` under a condition that compares `coluna` with a
// constant (a quoted value, true or false, null): the form a pending state is selected by, or a
// statement leaves pending rows alone with. A comparison with a bound value ("= $1", a key)
// does not count.
inline bool condicaoSobre(const std::string& texto, const std::string& tabela,
                          const std::string& coluna) {
    if (registro_sql::noTopo(texto, tabela) == std::string::npos &&
        texto.find(" " + tabela + " ") == std::string::npos) {
        return false;
    }
    if (texto.find(" where ") == std::string::npos) return false;
    // Of a write only its condition counts: what it sets is not what it reads rows by.
    const std::optional<Escrita> escrita = escritaDe(texto);
    const std::string& onde = escrita ? escrita->condicao : texto;
    // "c = 'N'", "coalesce(c, 'N') <> 'S'", "c is null", "c = true", or a flag by itself
    // ("where t.c and ...", "(c)").
    const std::regex constante("\\b" + coluna +
                               "\\b[^$]{0,40}?('[^']*'|\\btrue\\b|\\bfalse\\b|\\bnull\\b)");
    const std::regex sozinha("(\\bwhere|\\band|\\bor|\\bnot|\\()\\s*(\\w+\\.)?" + coluna +
                             "\\s*(\\)|\\band\\b|\\bor\\b|\\border\\b|\\blimit\\b|\\bfor\\b|$)");
    return std::regex_search(onde, constante) || std::regex_search(onde, sozinha);
}

// One entry of the server's log: the process of its session, and the entry without its time
// and process prefix.
struct Entrada {
    std::string sessao;
    std::string texto;
};

// The entries of the test server's log read from `desde` (a size of the file taken before the
// cycle), a statement of several lines joined.
inline std::vector<Entrada> entradasComSessao(const std::filesystem::path& arquivo,
                                              std::uintmax_t desde) {
    std::ifstream in(arquivo, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(desde));
    std::ostringstream b;
    b << in.rdbuf();
    // "2026-12-17 08:00:00.123 UTC [4242] LOG:  statement: ..." or "... execute <unnamed>: ...";
    // a statement of several lines goes on in lines of its own, without the prefix.
    const std::regex inicio(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d(\.\d+)? \S+ \[(\d+)\] )");
    std::vector<Entrada> entradas;
    std::istringstream linhas(b.str());
    for (std::string l; std::getline(linhas, l);) {
        std::smatch m;
        if (std::regex_search(l, m, inicio)) {
            entradas.push_back({m[2].str(), m.suffix()});
        } else if (!entradas.empty()) {
            entradas.back().texto += " " + l;
        }
    }
    return entradas;
}

// The same, each entry without its session.
inline std::vector<std::string> entradasDoRegistro(const std::filesystem::path& arquivo,
                                                   std::uintmax_t desde) {
    std::vector<std::string> textos;
    for (Entrada& e : entradasComSessao(arquivo, desde)) textos.push_back(std::move(e.texto));
    return textos;
}

// The log of the test server read from `desde`: every statement after the first step marker,
// by step.
inline std::vector<Instrucao> lerRegistro(const std::filesystem::path& arquivo,
                                          std::uintmax_t desde) {
    const std::regex mensagem(R"(^LOG:  (statement|execute [^:]*): )");
    const std::vector<Entrada> entradas = entradasComSessao(arquivo, desde);
    std::vector<Instrucao> r;
    std::string passo;
    bool marcado = false;
    const std::string marca = "select '" + std::string(kMarcaPasso);
    // The server logs a statement's bound values in the entry after it.
    const std::string detalhe = "DETAIL:  parameters: ";
    const std::regex parametro(R"(\$(\d+) = ('(?:[^']|'')*'|NULL))");
    bool guardada = false;  // the last entry was a statement kept
    for (const auto& [sessao, e] : entradas) {
        std::smatch m;
        if (e.rfind(detalhe, 0) == 0 && guardada) {
            auto& valores = r.back().valores;
            for (std::sregex_iterator it(e.begin(), e.end(), parametro), fim; it != fim; ++it) {
                const std::size_t n = std::stoul((*it)[1].str());
                if (n == 0) continue;
                if (valores.size() < n) valores.resize(n);
                const std::string v = (*it)[2].str();
                if (v != "NULL") {
                    valores[n - 1] =
                        std::regex_replace(v.substr(1, v.size() - 2), std::regex("''"), "'");
                }
            }
            guardada = false;
            continue;
        }
        guardada = false;
        if (!std::regex_search(e, m, mensagem)) continue;
        const std::string texto = registro_sql::normalizar(m.suffix().str());
        if (texto.rfind(marca, 0) == 0) {
            passo = texto.substr(marca.size(), texto.find('\'', marca.size()) - marca.size());
            marcado = true;
            continue;
        }
        if (marcado) {
            r.push_back({passo, texto, {}, sessao});
            guardada = true;
        }
    }
    return r;
}

// Has every new session to the database `dbname` log its statements (a superuser's `conn`).
inline void registrarInstrucoes(db::Connection& conn, const std::string& dbname) {
    conn.exec("alter database " + conn.escapeIdentifier(dbname) + " set log_statement = 'all'");
}

}  // namespace talvery::sync::test
