// No upload marks a row outside the engine. One cycle of the demo's data set over both sites (the
// running site's walked records all coming down again) logs every statement; the engine's own
// marks in that log give the columns a mark sets (a sent flag's constant, a cloud identifier's
// bound value), which the schema's catalogue widens to every table's column of the same name.
// Every other statement that sets one of them to what a mark sets fails by its step's name,
// unless it is a download's write of the cloud's values inside the net's frame.
#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_passos.hpp"
#include "sync/common/registro_sql.hpp"

namespace talvery::app::test {
namespace {

namespace rs = sync::test::registro_sql;

constexpr std::string_view kDoMotor = "/* envio */ ";
constexpr std::string_view kInicioDoQuadro = "begin isolation level read committed";

// What a mark sets in one column: the constants its text writes (a sent flag), or, when empty,
// any value it is bound (a cloud identifier, a count that went up).
struct ColunaMarcada {
    std::set<std::string> constantes;
    bool ligada = false;
    std::string exemplo;  // an engine statement that sets it
};
using Marcadas = std::map<std::pair<std::string, std::string>, ColunaMarcada>;  // table, column

// The right-hand side of `coluna` in the SET list of the write `texto`; empty when none.
std::string valorNoSet(const std::string& texto, const std::string& coluna) {
    std::size_t set = rs::noTopo(texto, "set");
    if (set == std::string::npos) return {};
    const std::string lista = texto.substr(set + 3, rs::fimDoSet(texto, set + 3) - set - 3);
    for (const std::string& p : rs::partes(lista)) {
        const auto igual = p.find('=');
        if (igual == std::string::npos || rs::nome(rs::aparar(p.substr(0, igual)), 0) != coluna) {
            continue;
        }
        return rs::aparar(p.substr(igual + 1));
    }
    return {};
}

bool constante(const std::string& v) {
    return (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') || v == "true" ||
           v == "false" || std::regex_match(v, std::regex(R"(-?\d+(\.\d+)?)"));
}

// The value `expressao` gives in statement `i`: a constant as written, a bound $n as bound
// (nullopt for a null), any other expression as itself.
std::optional<std::string> valorDe(const sync::test::Instrucao& i, const std::string& expressao) {
    static const std::regex ligado(R"(^\$(\d+)(::\w+)?$)");
    std::smatch m;
    if (std::regex_match(expressao, m, ligado)) {
        const std::size_t n = std::stoul(m[1].str());
        if (n == 0 || n > i.valores.size()) return std::nullopt;
        return i.valores[n - 1] ? std::optional<std::string>("'" + *i.valores[n - 1] + "'")
                                : std::nullopt;
    }
    if (expressao == "null") return std::nullopt;
    return expressao;
}

// The column's name without its table's prefix ("vlf_integracaoweb" -> "integracaoweb"), where
// most of the table's columns share the prefix.
std::string semPrefixo(const std::map<std::string, std::set<std::string>>& catalogo,
                       const std::string& tabela, const std::string& coluna) {
    const auto sub = coluna.find('_');
    const auto t = catalogo.find(tabela);
    if (sub == std::string::npos || t == catalogo.end()) return coluna;
    const std::string prefixo = coluna.substr(0, sub + 1);
    std::size_t com = 0;
    for (const std::string& c : t->second) com += c.rfind(prefixo, 0) == 0 ? 1 : 0;
    return 2 * com > t->second.size() ? coluna.substr(sub + 1) : coluna;
}

class EnvioMarcas : public DemoPassosTest {};

TEST_F(EnvioMarcas, EveryStatementThatMarksARowSentAfterAnUploadIsTheEnginesOwn) {
    for (const std::string& s : sites()) {
        sync::test::registrarInstrucoes(conn_, parametros(s).dbname);
    }
    invalidarDigestos(site(kSiteOperando));
    const Ciclo ciclo = rodar(true);
    ASSERT_FALSE(ciclo.instrucoes.empty());

    // The schema the service built: every table's columns.
    std::map<std::string, std::set<std::string>> catalogo;
    const db::Result cols = site(kSiteOperando)
                                .exec("select table_name::text, column_name::text from"
                                      " information_schema.columns where table_schema = 'public'");
    for (int r = 0; r < cols.rows(); ++r) catalogo[cols.getText(r, 0)].insert(cols.getText(r, 1));

    // What the engine's marks set, as the log shows them.
    Marcadas marcadas;
    std::set<std::string> passosDoMotor;
    for (const sync::test::Instrucao& i : ciclo.instrucoes) {
        if (i.texto.rfind(kDoMotor, 0) != 0) continue;
        passosDoMotor.insert(i.passo);
        const auto e = sync::test::escritaDe(i.texto);
        if (!e || e->tipo != 'U') continue;
        for (const std::string& c : e->colunas) {
            ColunaMarcada& m = marcadas[{e->tabela, c}];
            const std::string v = valorNoSet(i.texto, c);
            if (constante(v)) {
                m.constantes.insert(v);
            } else {
                m.ligada = true;
            }
            if (m.exemplo.empty()) m.exemplo = i.texto.substr(0, 200);
        }
    }
    ASSERT_FALSE(marcadas.empty()) << "no mark of the engine in the log";
    ASSERT_GT(passosDoMotor.size(), 10u);

    // The same mark on every table whose column has the same name.
    Marcadas todas = marcadas;
    for (const auto& [onde, m] : marcadas) {
        const std::string nome = semPrefixo(catalogo, onde.first, onde.second);
        for (const auto& [tabela, colunas] : catalogo) {
            for (const std::string& c : colunas) {
                if (semPrefixo(catalogo, tabela, c) != nome) continue;
                ColunaMarcada& t = todas[{tabela, c}];
                t.constantes.insert(m.constantes.begin(), m.constantes.end());
                t.ligada = t.ligada || m.ligada;
                if (t.exemplo.empty()) t.exemplo = m.exemplo;
            }
        }
    }
    for (const auto& [onde, m] : marcadas) {
        std::cout << "engine marks " << onde.first << "." << onde.second
                  << (m.ligada ? " (bound)" : "");
        for (const std::string& c : m.constantes) std::cout << " " << c;
        std::cout << "\n";
    }

    // The net's frames: the transaction a download opens for one record, in which no engine
    // statement runs, and the tables it wrote before each statement. Inside the engine's own
    // transaction, the savepoint of one row: after its versioned mark, the statements of the
    // upload's declared after-mark step (`marcada`), which the engine runs and undoes with it.
    std::vector<int> quadro(ciclo.instrucoes.size(), -1);
    std::vector<bool> depoisDaMarca(ciclo.instrucoes.size(), false);
    std::vector<std::set<std::string>> escritasAntes(ciclo.instrucoes.size());
    std::vector<bool> doMotor;
    {
        int aberto = -1;
        bool marcada = false;
        std::set<std::string> escritas;
        for (std::size_t k = 0; k < ciclo.instrucoes.size(); ++k) {
            const std::string& t = ciclo.instrucoes[k].texto;
            if (t.rfind(kInicioDoQuadro, 0) == 0) {
                aberto = static_cast<int>(doMotor.size());
                doMotor.push_back(false);
                escritas.clear();
                continue;
            }
            if (t == "commit" || t == "rollback") {
                aberto = -1;
                continue;
            }
            if (t.rfind("savepoint talvery_envio", 0) == 0 ||
                t.find("savepoint talvery_envio") != std::string::npos) {
                marcada = false;
                continue;
            }
            quadro[k] = aberto;
            depoisDaMarca[k] = marcada;
            escritasAntes[k] = escritas;
            if (aberto >= 0 && t.rfind(kDoMotor, 0) == 0) {
                doMotor[aberto] = true;
                marcada = true;
            }
            if (const auto e = sync::test::escritaDe(t)) escritas.insert(e->tabela);
        }
    }

    // The values the cloud's replies to queries carried (a request that names a record and
    // gets it), by the step that asked; an upload's reply (an identifier given back) is none.
    std::map<std::string, Valores> respostas;
    for (const auto& [passo, pedido] : ciclo.pacotes) {
        if (pedido.reply && !aceiteDe(pedido)) {
            juntarTexto(pedido.reply->body, respostas[passo], true);
        }
    }

    std::size_t vistas = 0;
    std::map<std::string, std::size_t> porRazao;
    for (std::size_t k = 0; k < ciclo.instrucoes.size(); ++k) {
        const sync::test::Instrucao& i = ciclo.instrucoes[k];
        // Between steps only the connect's schema update runs: no upload has gone yet.
        if (i.passo.empty() || i.texto.rfind(kDoMotor, 0) == 0) continue;
        const auto e = sync::test::escritaDe(i.texto);
        // An insert writes a new row: it marks no row that went up.
        if (!e || e->tipo != 'U') continue;
        for (const std::string& c : e->colunas) {
            const auto m = todas.find({e->tabela, c});
            if (m == todas.end()) continue;
            const std::string expressao = valorNoSet(i.texto, c);
            const std::optional<std::string> v = valorDe(i, expressao);
            // Setting the column back to "not sent" (another constant, a null, a zero) makes the
            // row pending: no mark.
            const bool zero = v && (*v == "'0'" || *v == "0" || *v == "''");
            const bool marca =
                v && (m->second.constantes.contains(*v) || (m->second.ligada && !zero));
            if (!marca) continue;
            ++vistas;
            const int q = quadro[k];
            const bool daRede = q >= 0 && !doMotor[static_cast<std::size_t>(q)];
            std::string razao;
            if (q >= 0 && doMotor[static_cast<std::size_t>(q)] && depoisDaMarca[k]) {
                razao = "the upload's after-mark step, run by the engine in the row's savepoint"
                        " after its versioned mark";
            } else if (daRede && expressao.find('$') != std::string::npos &&
                       respostas[i.passo].textos.contains(
                           comparavel(v->size() >= 2 && v->front() == '\''
                                          ? v->substr(1, v->size() - 2)
                                          : *v))) {
                razao = "a download: the cloud's values of the record, in its frame";
            } else if (daRede && escritasAntes[k].contains(e->tabela)) {
                razao = "a download: the row its frame has just written from the cloud's record";
            }
            if (!razao.empty()) {
                ++porRazao[razao];
                std::cout << i.passo << " sets " << e->tabela << "." << c << ": " << razao << "\n";
                continue;
            }
            ADD_FAILURE() << i.passo << " marks " << e->tabela << "." << c << " = " << *v
                          << " outside the engine (the engine marks it so: " << m->second.exemplo
                          << "): " << i.texto.substr(0, 400);
        }
    }
    for (const auto& [razao, n] : porRazao) std::cout << n << " x " << razao << "\n";
    std::cout << vistas << " writes of a mark's column without the engine's prefix\n";
}

}  // namespace
}  // namespace talvery::app::test
