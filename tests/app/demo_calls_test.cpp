// The demo's data set against the checked-in call table: over three cycles the stand-in's record
// holds every call the table names, and within each site's first cycle the entries' requests
// come in the cycle's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/cycle_order.hpp"
#include "app/demo_data_set.hpp"
#include "service/steps/step_calls.hpp"

namespace talvery::app::test {
namespace {

using sync::testing::callMatches;
using sync::testing::StepCalls;

// The calls a three-cycle demo cannot make, each with the reason.
struct Ausente {
    std::string_view entrada;
    std::string_view chamada;
    std::string_view motivo;
};
constexpr Ausente kAusentes[] = {
    {"AtualizaDadosScanntech", "POST TALVERY_PDV/INCLUIR_ALTERAR_SCANNTECH",
     "the site's last send to the retail-data partner goes up whenever it differs from the "
     "cloud's; the stand-in's business unit never takes the new time, so the upload would be "
     "repeated on every cycle, and from the second cycle on the running site sends nothing"},
};

// The entries of the cycle that no request of either site's first cycle places, each with the
// reason.
struct SemLugar {
    std::string_view entrada;
    std::string_view motivo;
};
constexpr SemLugar kSemLugar[] = {
    {"AtualizaDadosScanntech", "its one call is among the absent ones"},
    {"AtualizarCodigoTickeLog", "works on a local table only"},
    {"DefineTamanhoCampoCliente", "works on a local table only"},
    {"AtualizarTabelaFechaBomba", "works on a local table only"},
    {"AtualizaBanco", "the bank list is asked by four uploads as well"},
    {"VerificaTabelaPrecoUnidadeNegocio", "its call is also the walk's list of price tables"},
    {"EnviarPdvCodigoSatEquipamento",
     "the terminal's SAT device gets its cloud identifier late in the first cycle, so the "
     "terminal's link goes up in the second"},
    {"EnviarNfce", "the sales upload sends each accepted sale's NFC-e with the same call"},
};

bool ausente(std::string_view entrada, std::string_view chamada) {
    return std::any_of(std::begin(kAusentes), std::end(kAusentes), [&](const Ausente& a) {
        return a.entrada == entrada && a.chamada == chamada;
    });
}

std::vector<StepCalls> tabela() {
    return sync::testing::readStepCalls(std::string(sync::testing::kStepCallsTsv));
}

bool atende(const std::string& chamada, const demo::Chamada& pedido) {
    return callMatches(chamada, pedido.metodo, pedido.caminho);
}

std::string texto(const demo::Chamada& pedido) { return pedido.metodo + " " + pedido.caminho; }

// The table read once, with what the cycle's order adds: the entries that make requests (those
// of the order) and, for the entries that run others, the ones each runs there.
struct Chamadores {
    std::vector<StepCalls> linhas = tabela();
    std::set<std::string_view> folhas;
    std::set<std::pair<std::string_view, std::string_view>> executa;
    Chamadores() {
        for (const EntradaDoCiclo& e : kOrdemDoCiclo) {
            folhas.insert(e.nome);
            if (!e.dentroDe.empty()) executa.emplace(e.dentroDe, e.nome);
        }
    }

    // The entry a request belongs to: the one entry of the cycle's order with a call the
    // request matches, where every other entry that names the call runs that one. A request
    // that several steps make (the bank list, the NFC-e upload), or that the walk makes for its
    // own lists with the call of a step it does not run, belongs to none.
    std::optional<std::string_view> dono(const demo::Chamada& pedido) const {
        std::optional<std::string_view> folha;
        std::vector<std::string_view> outras;
        for (const StepCalls& linha : linhas) {
            if (std::none_of(linha.calls.begin(), linha.calls.end(),
                             [&](const std::string& c) { return atende(c, pedido); })) {
                continue;
            }
            if (!folhas.contains(linha.entry)) {
                outras.push_back(linha.entry);
            } else if (folha) {
                return std::nullopt;
            } else {
                folha = linha.entry;
            }
        }
        if (!folha) return std::nullopt;
        for (const std::string_view o : outras) {
            if (!executa.contains({o, *folha})) return std::nullopt;
        }
        return folha;
    }
};

class DemoCalls : public DemoDataSetTest {};

TEST_F(DemoCalls, ThreeCyclesMakeEveryCallOfTheTable) {
    for (int n = 1; n <= 3; ++n) ASSERT_EQ(ciclo(), EXIT_SUCCESS) << "cycle " << n << logText();
    ASSERT_FALSE(fim.has_value());
    const std::vector<demo::Chamada> pedidos = registro();
    const std::vector<StepCalls> linhas = tabela();

    for (const StepCalls& linha : linhas) {
        for (const std::string& chamada : linha.calls) {
            const auto c = sync::testing::parseCall(chamada);
            ASSERT_TRUE(c.has_value()) << linha.entry << ": " << chamada;
            // An entry that makes no call works on a local table only.
            if (c->method.empty()) continue;
            const bool feita =
                std::any_of(pedidos.begin(), pedidos.end(),
                            [&](const demo::Chamada& p) { return atende(chamada, p); });
            if (ausente(linha.entry, chamada)) {
                EXPECT_FALSE(feita) << linha.entry << ": " << chamada
                                    << " is made now; it is no exception any more";
            } else {
                EXPECT_TRUE(feita) << linha.entry << ": " << chamada << " never made";
            }
        }
    }
    for (const Ausente& a : kAusentes) {
        const auto linha = std::find_if(linhas.begin(), linhas.end(),
                                        [&](const StepCalls& l) { return l.entry == a.entrada; });
        EXPECT_TRUE(linha != linhas.end() && std::find(linha->calls.begin(), linha->calls.end(),
                                                       a.chamada) != linha->calls.end())
            << a.entrada << ": " << a.chamada << " is no call of the table";
    }
}

// Each entry is placed by the first request of the site's first cycle that belongs to it alone;
// the entries so placed must come in the cycle's order, an entry listed twice at its first place.
TEST_F(DemoCalls, WithinEachSitesFirstCycleTheEntriesComeInTheCyclesOrder) {
    ASSERT_EQ(ciclo(), EXIT_SUCCESS) << logText();
    const auto runs = demo::runsDoRegistro(registro());
    ASSERT_EQ(runs.size(), sites().size());
    const Chamadores chamadores;

    std::set<std::string_view> colocadas;
    for (std::size_t s = 0; s < runs.size(); ++s) {
        std::map<std::string_view, std::size_t> primeiro;
        for (std::size_t i = 0; i < runs[s].size(); ++i) {
            if (const auto entrada = chamadores.dono(runs[s][i])) primeiro.try_emplace(*entrada, i);
        }
        std::set<std::string_view> vistas;
        std::string ordem;
        std::optional<std::pair<std::string_view, std::size_t>> anterior;
        for (const EntradaDoCiclo& e : kOrdemDoCiclo) {
            if (!vistas.insert(e.nome).second) continue;
            const auto it = primeiro.find(e.nome);
            if (it == primeiro.end()) continue;
            colocadas.insert(e.nome);
            ordem += std::to_string(it->second) + " " + std::string(e.nome) + ": " +
                     texto(runs[s][it->second]) + "\n";
            if (anterior) {
                EXPECT_LT(anterior->second, it->second)
                    << sites()[s] << ": " << e.nome << " comes before " << anterior->first << "\n"
                    << ordem;
            }
            anterior = {e.nome, it->second};
        }
    }
    for (const EntradaDoCiclo& e : kOrdemDoCiclo) {
        const bool semLugar = std::any_of(std::begin(kSemLugar), std::end(kSemLugar),
                                          [&](const SemLugar& x) { return x.entrada == e.nome; });
        EXPECT_NE(colocadas.contains(e.nome), semLugar)
            << e.nome
            << (semLugar ? " is placed now; it needs no exception"
                         : " makes no request of its own in either first cycle");
    }
}

}  // namespace
}  // namespace talvery::app::test
