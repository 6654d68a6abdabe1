// The checked-in call table against the step list: every entry once, nothing else, every call in
// one of the table's forms; and the match of a call against a recorded request.
#include "service/steps/step_calls.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "service/steps/steps.hpp"

namespace talvery::sync::testing {
namespace {

// Holds the call table to the step list and tries the two functions that interpret its calls. The
// first two tests read the real table, whose path exists only when the build defines
// TALVERY_STEP_CALLS_TSV; the other two feed fixed texts to parseCall and callMatches.
TEST(StepCallsTest, NamesEveryEntryOnceAndNoOther) {
    const auto tabela = readStepCalls(std::string(kStepCallsTsv));
    std::map<std::string, int> vezes;
    for (const auto& linha : tabela) ++vezes[linha.entry];
    Steps s;
    std::vector<std::string> nomes;
    forEachStep(s, [&nomes](std::string_view name, auto&) { nomes.emplace_back(name); });
    for (const auto& nome : nomes) {
        // Indexing adds a missing name with count 0, so an absent entry fails here just as a
        // doubled one does with 2. Erasing each name checked leaves only the table's foreign names
        // for the loop below.
        EXPECT_EQ(vezes[nome], 1) << nome;
        vezes.erase(nome);
    }
    for (const auto& [nome, n] : vezes) ADD_FAILURE() << "not an entry: " << nome;
    EXPECT_EQ(tabela.size(), nomes.size());
}

TEST(StepCallsTest, EveryCallHasOneOfTheForms) {
    for (const auto& linha : readStepCalls(std::string(kStepCallsTsv))) {
        ASSERT_FALSE(linha.calls.empty()) << linha.entry;
        for (const auto& chamada : linha.calls) {
            // An entry with nothing after its tab arrives as one empty call, which parseCall
            // refuses because it has no space.
            const auto c = parseCall(chamada);
            EXPECT_TRUE(c.has_value()) << linha.entry << ": " << chamada;
            // A local entry makes no call at all: its table is its only item.
            if (c && c->method.empty()) {
                EXPECT_EQ(linha.calls.size(), 1u) << linha.entry;
            }
        }
    }
}

struct CasoForma {
    const char* chamada;
    bool valida;
};

// The refused paths each break one segment: "A//B" and "/A/B" contain an empty one, "{}" has no
// name inside, and "{id" lacks its closing brace.
TEST(StepCallsTest, FormsAreRecognised) {
    const CasoForma casos[] = {
        {"POST TALVERY_PDV/VENDA_INCLUIR_NOVO", true},
        {"GET TANQUE/{id}/PDV", true},
        {"GET PRAZO_FIDELIDADE", true},
        {"local fechabomba", true},
        {"POST", false},
        {"FETCH A/B", false},
        {"GET A//B", false},
        {"GET /A/B", false},
        {"GET A/{}/B", false},
        {"GET A/{id/B", false},
        {"local ", false},
        {"local a b", false},
    };
    for (const auto& c : casos) EXPECT_EQ(parseCall(c.chamada).has_value(), c.valida) << c.chamada;
}

struct CasoPedido {
    const char* chamada;
    const char* metodo;
    const char* caminho;
    bool casa;
};

// Segments are counted before they are compared: TANQUE/51/52/PDV has four against three and
// fails, while TANQUE//PDV has three, the empty middle one taken by {id}. Only the request may
// start with a slash. A local call has no method, so it matches no request.
TEST(StepCallsTest, CallsMatchRecordedRequests) {
    const CasoPedido casos[] = {
        {"POST TALVERY_PDV/CAIXA_FECHAR", "POST", "TALVERY_PDV/CAIXA_FECHAR", true},
        {"POST TALVERY_PDV/CAIXA_FECHAR", "POST", "/TALVERY_PDV/CAIXA_FECHAR", true},
        {"POST TALVERY_PDV/CAIXA_FECHAR", "GET", "TALVERY_PDV/CAIXA_FECHAR", false},
        {"POST TALVERY_PDV/CAIXA_FECHAR", "POST", "TALVERY_PDV/CAIXA_INCLUIR", false},
        {"GET TANQUE/{id}/PDV", "GET", "TANQUE/51/PDV", true},
        {"GET TANQUE/{id}/PDV", "GET", "TANQUE/51/52/PDV", false},
        {"GET TANQUE/{id}/PDV", "GET", "TANQUE//PDV", true},
        {"GET PARAMETROS_SEFAZ/{uf}", "GET", "PARAMETROS_SEFAZ", false},
        {"GET PRAZO_FIDELIDADE/{id}", "GET", "PRAZO_FIDELIDADE", false},
        {"local clientes", "POST", "clientes", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(callMatches(c.chamada, c.metodo, c.caminho), c.casa)
            << c.chamada << " ~ " << c.metodo << " " << c.caminho;
    }
}

}  // namespace
}  // namespace talvery::sync::testing
