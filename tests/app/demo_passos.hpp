// What one cycle of the demo's data set shows step by step: the statements each registered step
// ran (the server's statement log split by the step markers) and the packets it sent with the
// stand-in's replies, and from them which statements are uploads' marks, which tables the
// downloads write and which upload steps read them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/demo_data_set.hpp"
#include "core/text.hpp"
#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/passos_marcados.hpp"
#include "sync/common/registro_sql.hpp"

namespace talvery::app::test {

// The tables a statement reads: every name after FROM or JOIN, a schema prefix dropped.
inline std::set<std::string> lidas(const std::string& texto) {
    std::set<std::string> t;
    static const std::regex de(R"(\b(from|join)\s+([a-z_][a-z0-9_.]*))");
    for (std::sregex_iterator it(texto.begin(), texto.end(), de), fim; it != fim; ++it) {
        std::string n = (*it)[2].str();
        const auto p = n.rfind('.');
        if (p != std::string::npos) n = n.substr(p + 1);
        t.insert(n);
    }
    return t;
}

// The values one message carries, each as comparable text: every scalar of its JSON (the
// fields of a form read as JSON where they are), and `n`, how many there were. A member named
// RET is the reply's return code, no value of a row.
struct Valores {
    std::set<std::string> textos;
    std::size_t n = 0;
};

// A value as the statement log and a packet both show it: a number by its value ("0025.50",
// 25.5), a truth value by its word.
inline std::string comparavel(std::string_view v) {
    static const std::regex numero(R"([-+]?[0-9]+(\.[0-9]+)?)");
    std::string t(v);
    if (std::regex_match(t, numero)) {
        char b[64];
        std::snprintf(b, sizeof b, "%.12g", std::strtod(t.c_str(), nullptr));
        return b;
    }
    if (t == "t" || t == "true") return "true";
    if (t == "f" || t == "false") return "false";
    return t;
}

inline void juntarValores(const json::Value& v, Valores& s, bool topo = false) {
    if (v.isObject()) {
        for (const auto& [nome, membro] : v.members()) {
            if (topo && text::lowerAscii(nome) == "ret") continue;
            juntarValores(membro, s);
        }
    } else if (v.isArray()) {
        for (const json::Value& e : v.items()) juntarValores(e, s);
    } else if (!v.isNull()) {
        s.textos.insert(comparavel(v.isBool() ? (v.asBool() ? "true" : "false") : v.text()));
        ++s.n;
    }
}

inline void juntarTexto(std::string_view texto, Valores& s, bool topo) {
    try {
        juntarValores(json::parse(texto), s, topo);
    } catch (const std::exception&) {
        if (texto.empty()) return;
        s.textos.insert(comparavel(texto));
        ++s.n;
    }
}

// One request the stand-in accepted as an upload's: it carried values of a row (a packet, not
// empty) and the reply accepted them (the cloud's acceptance rule, no fault on the wire),
// giving back no more values than it was sent -- an identifier it assigned, a status. A
// query's request names its record by a key and its reply carries the record; it is none.
struct Aceite {
    Valores enviados;
    Valores devolvidos;
};

inline std::optional<Aceite> aceiteDe(const standin::ReceivedRequest& r) {
    if (!r.reply || r.reply->fault != standin::Fault::None || r.reply->status < 200 ||
        r.reply->status > 299 || !cloud::RetornoAceito(true, r.reply->body)) {
        return std::nullopt;
    }
    Aceite a;
    if (!r.formFields.empty()) {
        for (const auto& [_, v] : r.formFields) juntarTexto(v, a.enviados, false);
    } else if (!r.body.empty()) {
        juntarTexto(r.body, a.enviados, false);
    }
    for (const auto& [_, v] : r.queryFields) juntarTexto(v, a.enviados, false);
    if (!r.reply->body.empty()) juntarTexto(r.reply->body, a.devolvidos, true);
    if (a.enviados.n == 0 || a.devolvidos.n > a.enviados.n) return std::nullopt;
    return a;
}

// The values the statement `i` binds to the $n that `parte` of it names (its SET list, its
// condition, the whole text), each as comparable text; a null binds none.
inline std::vector<std::string> ligados(const sync::test::Instrucao& i, const std::string& parte) {
    static const std::regex marcador(R"(\$(\d+))");
    std::vector<std::string> v;
    for (std::sregex_iterator it(parte.begin(), parte.end(), marcador), fim; it != fim; ++it) {
        const std::size_t n = std::stoul((*it)[1].str());
        if (n >= 1 && n <= i.valores.size() && i.valores[n - 1]) {
            v.push_back(comparavel(*i.valores[n - 1]));
        }
    }
    return v;
}

// Whether the write `e` of the statement `i` is the mark of an accepted upload `a`: it finds
// its row by a value the request carried, and sets nothing but values the request carried or
// the reply gave back (besides the constants of its own text). A download's write sets the
// values of the record a reply carried.
inline bool marcaDe(const sync::test::Instrucao& i, const sync::test::Escrita& e, const Aceite& a) {
    if (e.tipo == 'I') return false;
    // The upload engine finds the row it sent by its key and the version it read, a key the
    // packet need not carry (a local number); no download holds a row to its version. The marks
    // of many rows of one call take their versions from an array.
    static const std::regex versao(R"(\bxmin\s*=\s*(\$\d+::xid|talvery_m\.talvery_x)\b)");
    const std::vector<std::string> onde = ligados(i, e.condicao);
    if (!std::regex_search(e.condicao, versao) &&
        std::none_of(onde.begin(), onde.end(),
                     [&](const std::string& v) { return a.enviados.textos.contains(v); })) {
        return false;
    }
    if (e.tipo == 'D') return true;
    const std::size_t set = sync::test::registro_sql::noTopo(i.texto, "set");
    if (set == std::string::npos) return false;
    const std::string lista =
        i.texto.substr(set + 3, sync::test::registro_sql::fimDoSet(i.texto, set + 3) - set - 3);
    for (const std::string& v : ligados(i, lista)) {
        // A truth value bound is a flag the mark sets, as a constant of its text would be.
        if (v == "true" || v == "false") continue;
        if (!a.enviados.textos.contains(v) && !a.devolvidos.textos.contains(v)) return false;
    }
    return true;
}

// What one cycle's statements and the stand-in's record show, every registered step counted
// (the walk's record downloads and the steps whose upload and download run together alike).
// A statement is an upload's mark when it is the mark of a request its step had accepted
// (`marcaDe`); such a step is an upload of the table, and the columns its marks set that its
// own reading selects by are that upload's pending state. Any other insert, delete or update
// is a download's write, unless all it sets is some upload's pending state, or its step only
// had rows accepted and it writes nothing the replies gave back.
// What a statement of the cycle was: no write (or one between steps), an upload's mark, a
// step's own work on the rows it sends, or a download's write.
enum class Papel { Nenhum, Marca, Propria, Baixa };

struct Derivacao {
    std::map<std::string, std::set<std::string>> baixam;
    std::map<std::string, std::set<std::string>> enviamLendo;
    std::set<std::tuple<std::string, std::string, std::string>> pendentes;  // table, column, step
    std::set<std::string> uploads;
    std::vector<Papel> papeis;  // per statement
};

inline Derivacao derivar(const std::vector<sync::test::Instrucao>& instrucoes,
                         const std::multimap<std::string, standin::ReceivedRequest>& pacotes) {
    Derivacao d;
    std::map<std::string, std::vector<Aceite>> aceites;
    std::set<std::string> consultaram;  // steps with an exchange that was no upload's
    for (const auto& [passo, pedido] : pacotes) {
        if (auto a = aceiteDe(pedido)) {
            aceites[passo].push_back(std::move(*a));
        } else {
            consultaram.insert(passo);
        }
    }
    std::map<std::string, std::vector<const std::string*>> textos;
    std::vector<std::optional<sync::test::Escrita>> escritas;
    for (const sync::test::Instrucao& i : instrucoes) {
        textos[i.passo].push_back(&i.texto);
        escritas.push_back(sync::test::escritaDe(i.texto));
    }
    auto selecionaPor = [&](const std::string& passo, const std::string& tabela,
                            const std::string& coluna) {
        const auto& meus = textos[passo];
        return std::any_of(meus.begin(), meus.end(), [&](const std::string* t) {
            return sync::test::condicaoSobre(*t, tabela, coluna);
        });
    };
    d.papeis.assign(instrucoes.size(), Papel::Nenhum);
    std::set<std::pair<std::string, std::string>> pendentes;  // table, column
    for (std::size_t k = 0; k < instrucoes.size(); ++k) {
        const sync::test::Instrucao& i = instrucoes[k];
        // Between steps only the connect's schema update writes.
        if (i.passo.empty() || !escritas[k]) continue;
        const auto& deste = aceites[i.passo];
        if (std::none_of(deste.begin(), deste.end(),
                         [&](const Aceite& a) { return marcaDe(i, *escritas[k], a); })) {
            continue;
        }
        d.papeis[k] = Papel::Marca;
        d.uploads.insert(i.passo);
        for (const std::string& c : escritas[k]->colunas) {
            if (!selecionaPor(i.passo, escritas[k]->tabela, c)) continue;
            pendentes.emplace(escritas[k]->tabela, c);
            d.pendentes.emplace(escritas[k]->tabela, c, i.passo);
        }
    }
    // A mark may set the state another upload selects by, one that found nothing to send in
    // this cycle (a sale's signed document, which the pre-paid upload also sends): that state
    // is pending as well.
    for (std::size_t k = 0; k < instrucoes.size(); ++k) {
        if (d.papeis[k] != Papel::Marca || escritas[k]->tipo != 'U') continue;
        for (const std::string& c : escritas[k]->colunas) {
            for (const std::string& outro : d.uploads) {
                if (selecionaPor(outro, escritas[k]->tabela, c)) {
                    pendentes.emplace(escritas[k]->tabela, c);
                }
            }
        }
    }
    for (std::size_t k = 0; k < instrucoes.size(); ++k) {
        const std::string& passo = instrucoes[k].passo;
        if (passo.empty() || !escritas[k] || d.papeis[k] == Papel::Marca) continue;
        const sync::test::Escrita& e = *escritas[k];
        // A step that only sent rows and had them accepted downloads only what its replies
        // gave back; a write of it binding none of that is its own work on the rows it sends
        // (a kind renamed before they go, a key flagged).
        if (!aceites[passo].empty() && !consultaram.contains(passo)) {
            const std::vector<std::string> valores = ligados(instrucoes[k], instrucoes[k].texto);
            const auto& deste = aceites[passo];
            if (std::none_of(valores.begin(), valores.end(), [&](const std::string& v) {
                    return std::any_of(deste.begin(), deste.end(), [&](const Aceite& a) {
                        return a.devolvidos.textos.contains(v);
                    });
                })) {
                d.papeis[k] = Papel::Propria;
                continue;
            }
        }
        d.papeis[k] = Papel::Baixa;
        bool marca = e.tipo == 'U';
        for (const std::string& c : e.colunas) marca = marca && pendentes.contains({e.tabela, c});
        if (!marca) d.baixam[e.tabela].insert(passo);
    }
    for (const std::string& passo : d.uploads) {
        for (const std::string* t : textos[passo]) {
            if (sync::test::escritaDe(*t)) continue;
            for (const std::string& tabela : lidas(*t)) d.enviamLendo[tabela].insert(passo);
        }
    }
    return d;
}

class DemoPassosTest : public DemoDataSetTest {
  protected:
    // One cycle on this thread, with the statement log read back by step and the packets the
    // stand-in received by step.
    struct Ciclo {
        std::vector<sync::test::Instrucao> instrucoes;
        std::multimap<std::string, standin::ReceivedRequest> pacotes;
    };

    // `inteiro`: the cycle must end normally (a refused registration may end the process, as
    // the steps that need the cloud's identifier do).
    Ciclo rodar(bool inteiro = true) {
        const std::filesystem::path arquivo = cluster().baseDir() / "server.log";
        app.reset();
        fim.reset();
        criar();
        Ciclo c;
        std::optional<sync::test::PassosMarcados> passos(std::in_place, *app, standin);
        const std::uintmax_t desde = std::filesystem::file_size(arquivo);
        try {
            cicloNestaThread();
        } catch (const service::ProcessEnded&) {
        }
        if (inteiro) {
            EXPECT_FALSE(fim.has_value()) << logText();
        }
        c.pacotes = passos->pacotes();
        passos.reset();
        app.reset();
        c.instrucoes = sync::test::lerRegistro(arquivo, desde);
        return c;
    }
};

}  // namespace talvery::app::test
