// What one cycle of the demo's data set shows step by step: the statements each registered step
// ran (the server's statement log split by the step markers) and the packets it sent, and from
// them which tables the downloads write and which upload steps read them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/demo_data_set.hpp"
#include "service/process_end.hpp"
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

// What one cycle's statements show: per table, the steps whose writes are downloads, and the
// upload steps reading it. An upload is a step that sets a column its own reading selects by
// (a walk's record download keeps pending columns the same way and is none); its updates of the
// table it sends are its acceptance. Any other insert, delete or update is a download's write,
// unless all it sets is some upload's pending state.
struct Derivacao {
    std::map<std::string, std::set<std::string>> baixam;
    std::map<std::string, std::set<std::string>> enviamLendo;
};

inline Derivacao derivar(const std::vector<sync::test::Instrucao>& instrucoes,
                         const std::set<std::string>& doPercurso) {
    Derivacao d;
    std::map<std::string, std::vector<const std::string*>> textos;
    std::vector<std::pair<std::string, sync::test::Escrita>> escritas;
    for (const sync::test::Instrucao& i : instrucoes) {
        // Between steps only the connect's schema update writes.
        if (i.passo.empty()) continue;
        textos[i.passo].push_back(&i.texto);
        if (auto e = sync::test::escritaDe(i.texto)) escritas.emplace_back(i.passo, *e);
    }
    std::set<std::pair<std::string, std::string>> pendentes;  // table, column
    std::set<std::pair<std::string, std::string>> enviadas;   // table, upload step
    std::set<std::string> uploads;
    for (const auto& [passo, e] : escritas) {
        if (e.tipo != 'U' || doPercurso.contains(passo)) continue;
        for (const std::string& c : e.colunas) {
            const auto& meus = textos[passo];
            if (std::none_of(meus.begin(), meus.end(), [&](const std::string* t) {
                    return sync::test::condicaoSobre(*t, e.tabela, c);
                })) {
                continue;
            }
            pendentes.emplace(e.tabela, c);
            enviadas.emplace(e.tabela, passo);
            uploads.insert(passo);
        }
    }
    for (const auto& [passo, e] : escritas) {
        if (e.tipo == 'U' && enviadas.contains({e.tabela, passo})) continue;
        bool marca = e.tipo == 'U';
        for (const std::string& c : e.colunas) marca = marca && pendentes.contains({e.tabela, c});
        if (!marca) d.baixam[e.tabela].insert(passo);
    }
    for (const std::string& passo : uploads) {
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
        std::set<std::string> doPercurso;
    };

    // `inteiro`: the cycle must end normally (a refused registration may end the process, as
    // the steps that need the cloud's identifier do).
    Ciclo rodar(bool inteiro = true) {
        const std::filesystem::path arquivo = cluster().baseDir() / "server.log";
        app.reset();
        fim.reset();
        criar();
        Ciclo c;
        for (const auto& [nome, porRegistro] : sync::test::PassosMarcados::lista(*app)) {
            if (porRegistro) c.doPercurso.insert(nome);
        }
        std::optional<sync::test::PassosMarcados> passos(std::in_place, *app, standin);
        const std::uintmax_t desde = std::filesystem::file_size(arquivo);
        try {
            cicloNestaThread();
        } catch (const service::ProcessEnded&) {
        }
        if (inteiro) EXPECT_FALSE(fim.has_value()) << logText();
        c.pacotes = passos->pacotes();
        passos.reset();
        app.reset();
        c.instrucoes = sync::test::lerRegistro(arquivo, desde);
        return c;
    }
};

}  // namespace talvery::app::test
