// Every statement a download runs that writes a downloaded value runs inside the net. One cycle of
// the demo's data set over both sites (every walked record of the running site coming down
// again, the new site running every bootstrap), the site login counted as a step of its own, and
// the server's statement log read by step. The net's frames are what the code's own frames left in
// the log: each record's work starts at the savepoint kSavepointDoRegistro and ends with its
// release, the commit or the rollback, session by session. A download's write (`derivar`) of a
// step that received a record (a JSON reply to it or to a step it runs inside), outside every
// frame, fails with the step's name, unless none of the values it binds came in those replies:
// the site's own data, listed apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_data_set.hpp"
#include "app/demo_passos.hpp"
#include "json/json.hpp"
#include "sync/common/baixa_registro.hpp"
#include "sync/common/registro_sql.hpp"

namespace talvery::app::test {
namespace {

// The statements one logged entry holds: a simple query may carry several.
std::vector<std::string> comandos(const std::string& texto) {
    std::vector<std::string> v;
    std::string atual;
    bool literal = false;
    for (char c : texto) {
        if (c == '\'') literal = !literal;
        if (c == ';' && !literal) {
            v.push_back(sync::test::registro_sql::aparar(atual));
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!sync::test::registro_sql::aparar(atual).empty()) {
        v.push_back(sync::test::registro_sql::aparar(atual));
    }
    return v;
}

// Per statement of the log: whether it ran inside a frame of the net, in its own session.
std::vector<bool> dentroDaRede(const std::vector<sync::test::Instrucao>& instrucoes) {
    const std::string nome(sync::kSavepointDoRegistro);
    std::map<std::string, int> nivel;
    std::vector<bool> dentro;
    dentro.reserve(instrucoes.size());
    for (const sync::test::Instrucao& i : instrucoes) {
        int& n = nivel[i.sessao];
        dentro.push_back(n > 0);
        for (const std::string& c : comandos(i.texto)) {
            if (c == "savepoint " + nome) {
                ++n;
            } else if (c == "release savepoint " + nome || c == "release " + nome) {
                n = std::max(0, n - 1);
            } else if (c == "commit" || c == "end" || c == "abort" || c == "rollback" ||
                       c.rfind("begin", 0) == 0 || c.rfind("start transaction", 0) == 0) {
                n = 0;
            }
        }
    }
    return dentro;
}

bool defineSequencia(const std::string& texto) {
    return texto.find("setval(") != std::string::npos;
}

class DemoRede : public DemoPassosTest {};

TEST_F(DemoRede, NoStatementWritesADownloadedValueOutsideTheNet) {
    for (const std::string& s : sites()) {
        sync::test::registrarInstrucoes(conn_, parametros(s).dbname);
    }
    invalidarDigestos(site(kSiteOperando));
    const Ciclo ciclo = rodar(true, true);
    ASSERT_FALSE(ciclo.instrucoes.empty());
    const Derivacao d = derivar(ciclo.instrucoes, ciclo.pacotes);
    // A step that had no exchange but accepted uploads received no record to write; one that
    // runs inside another (a login step, a record step of the walk) received what its parents
    // received too.
    // A reply that is no JSON (an echo page's text) carries no record.
    std::map<std::string, Valores> recebidos;
    for (const auto& [passo, pedido] : ciclo.pacotes) {
        if (aceiteDe(pedido) || !pedido.reply || !json::tryParse(pedido.reply->body)) continue;
        juntarTexto(pedido.reply->body, recebidos[passo], true);
    }
    auto recebeu = [&](const std::string& passo) {
        std::vector<const Valores*> v;
        std::set<std::string> vistos;
        std::vector<std::string> fila{passo};
        while (!fila.empty()) {
            const std::string p = fila.back();
            fila.pop_back();
            if (!vistos.insert(p).second) continue;
            if (auto r = recebidos.find(p); r != recebidos.end()) v.push_back(&r->second);
            if (auto pais = ciclo.pais.find(p); pais != ciclo.pais.end()) {
                fila.insert(fila.end(), pais->second.begin(), pais->second.end());
            }
        }
        return v;
    };
    const std::vector<bool> dentro = dentroDaRede(ciclo.instrucoes);

    struct Contagem {
        std::size_t dentro = 0;
        std::vector<std::string> fora;
        std::set<std::string> tabelas;
    };
    std::map<std::string, Contagem> porPasso;
    std::map<std::string, std::set<std::string>> semRegistro;  // step -> tables
    std::map<std::string, std::set<std::string>> proprios;     // step -> tables
    std::size_t sequencias = 0;
    for (std::size_t k = 0; k < ciclo.instrucoes.size(); ++k) {
        const sync::test::Instrucao& i = ciclo.instrucoes[k];
        const bool sequencia = defineSequencia(i.texto);
        if (i.passo.empty() || (d.papeis[k] != Papel::Baixa && !sequencia)) continue;
        const auto escrita = sync::test::escritaDe(i.texto);
        const std::string tabela = escrita ? escrita->tabela : std::string("(sequence)");
        const std::vector<const Valores*> deste = recebeu(i.passo);
        if (deste.empty()) {
            semRegistro[i.passo].insert(tabela);
            continue;
        }
        Contagem& c = porPasso[i.passo];
        c.tabelas.insert(tabela);
        if (dentro[k]) {
            ++c.dentro;
            sequencias += sequencia ? 1 : 0;
            continue;
        }
        // Outside the net, a write binding values of which none came in a reply to its step
        // is the site's own data (this machine's record), no downloaded value.
        const std::vector<std::string> valores = ligados(i, i.texto);
        if (!sequencia && !valores.empty() &&
            std::none_of(valores.begin(), valores.end(), [&](const std::string& v) {
                return std::any_of(deste.begin(), deste.end(),
                                   [&](const Valores* r) { return r->textos.contains(v); });
            })) {
            proprios[i.passo].insert(tabela);
            continue;
        }
        c.fora.push_back(i.texto.substr(0, 240));
    }

    std::ostringstream quadro;
    quadro << "| Step | Tables | Inside the net | Outside |\n|---|---|---|---|\n";
    std::size_t total = 0;
    for (const auto& [passo, c] : porPasso) {
        std::string tabelas;
        for (const std::string& t : c.tabelas) tabelas += (tabelas.empty() ? "" : ", ") + t;
        quadro << "| " << passo << " | " << tabelas << " | " << c.dentro << " | " << c.fora.size()
               << " |\n";
        total += c.dentro;
        if (!c.fora.empty()) {
            ADD_FAILURE() << "step " << passo << " wrote " << c.fora.size()
                          << " statement(s) of downloaded values outside the net; the first: "
                          << c.fora.front();
        }
    }
    for (const auto& [passo, tabelas] : semRegistro) {
        std::string t;
        for (const std::string& n : tabelas) t += (t.empty() ? "" : ", ") + n;
        quadro << "| " << passo << " | " << t << " | none: it received no record |  |\n";
    }
    for (const auto& [passo, tabelas] : proprios) {
        std::string t;
        for (const std::string& n : tabelas) t += (t.empty() ? "" : ", ") + n;
        quadro << "| " << passo << " | " << t << " | own data: no value of its replies |  |\n";
    }
    std::cout << quadro.str();
    // The walk, the login, the fills and the sequences of the new site all wrote.
    EXPECT_GT(porPasso.size(), 20u);
    EXPECT_GT(total, 200u);
    EXPECT_TRUE(porPasso.contains("BuscaToken"));
    EXPECT_GT(sequencias, 0u);
}

}  // namespace
}  // namespace talvery::app::test
