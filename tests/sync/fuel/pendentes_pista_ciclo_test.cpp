// The forecourt uploads' rows that stay pending, through the running program's cycle: a row the
// site changes while the cloud holds its acceptance stays pending and the next cycle sends it as
// it now stands, once; a row whose packet does not build waits alone and the cycle goes on; a
// registration changed on its way keeps the cloud's identifier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/fuel/casos_pista.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// "{rotina}/{funcao}" as its two parts.
std::pair<std::string, std::string> partes(std::string_view rota) {
    const std::size_t barra = rota.find('/');
    return {std::string(rota.substr(0, barra)), std::string(rota.substr(barra + 1))};
}

class ForecourtCyclePending : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
    }
    // The cloud accepts each packet to `rota` with `aceite`; while it holds the first, the
    // site runs `mudanca` on the test's own session, idle while the cycle runs.
    void mudaNoPrimeiroEnvio(std::string_view rota, std::string mudanca, std::string aceite) {
        const auto [rotina, funcao] = partes(rota);
        standin.routine(rotina, funcao,
                        [this, mudanca = std::move(mudanca),
                         aceite = std::move(aceite)](const standin::ReceivedRequest&) {
                            if (pedidos_++ == 0) conn_.exec(mudanca);
                            return Reply::json(aceite);
                        });
    }
    std::vector<std::string> enviados(std::string_view rota, std::string_view membro) const {
        return membrosEnviados(standin, rota, membro);
    }

  private:
    int pedidos_ = 0;
};

class ForecourtCycleChanged : public ForecourtCyclePending,
                              public ::testing::WithParamInterface<MudancaNoEnvio> {};

TEST_P(ForecourtCycleChanged, StaysPendingAndTheNextCycleSendsTheNewValueOnce) {
    const MudancaNoEnvio& c = GetParam();
    conn_.exec(c.preparo);
    mudaNoPrimeiroEnvio(c.rota, c.mudanca, kAceite);
    criar();

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar(c.estado), c.pendente) << logText();
    EXPECT_EQ(enviados(c.rota, c.membro), std::vector<std::string>{c.antes});
    EXPECT_EQ(ocorrencias(logText(), kAlterado), 1u) << logText();

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_EQ(scalar(c.estado), c.enviado) << logText();
    EXPECT_EQ(enviados(c.rota, c.membro), (std::vector<std::string>{c.antes, c.depois}));
    EXPECT_EQ(ocorrencias(logText(), kAlterado), 1u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << logText();
}

INSTANTIATE_TEST_SUITE_P(Envios, ForecourtCycleChanged, ::testing::ValuesIn(kMudancas),
                         [](const auto& info) { return std::string(info.param.nome); });

class ForecourtCycleCannotGo : public ForecourtCyclePending,
                               public ::testing::WithParamInterface<LinhaQueNaoVai> {};

TEST_P(ForecourtCycleCannotGo, WaitsAloneWithOneReportAndTheCycleGoesOn) {
    const LinhaQueNaoVai& c = GetParam();
    conn_.exec(c.preparo);
    const auto [rotina, funcao] = partes(c.rota);
    standin.routine(rotina, funcao, Reply::json(kAceite));
    criar();

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(scalar(c.estado), c.esperado) << log;
    EXPECT_EQ(standin.count("POST", c.rota), 1u) << log;
    EXPECT_EQ(ocorrencias(log, std::string("'infinity' is not a valid date and time. ") + c.chave),
              1u)
        << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u) << log;
    // The steps after the forecourt's still ran.
    EXPECT_EQ(ocorrencias(log, "AtualizaCartaoAfericao não disponível"), 0u) << log;
}

INSTANTIATE_TEST_SUITE_P(Envios, ForecourtCycleCannotGo, ::testing::ValuesIn(kLinhasQueNaoVao),
                         [](const auto& info) { return std::string(info.param.nome); });

class ForecourtCycleRegistration : public ForecourtCyclePending,
                                   public ::testing::WithParamInterface<Registro> {};

TEST_P(ForecourtCycleRegistration, KeepsTheCloudsIdentifierAndGoesUpAsAChange) {
    const Registro& c = GetParam();
    conn_.exec(c.preparo);
    mudaNoPrimeiroEnvio(c.incluir, c.mudanca, c.resposta);
    const auto [rotina, funcao] = partes(c.alterar);
    standin.routine(rotina, funcao, Reply::json(kAceite));
    criar();

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_EQ(scalar(c.estado), c.esperado) << logText();
    EXPECT_EQ(standin.count("POST", c.incluir), 1u);
    EXPECT_EQ(enviados(c.alterar, c.membroIdentificador), std::vector<std::string>{"900"});
    EXPECT_EQ(ocorrencias(logText(), kAlterado), 1u) << logText();
}

INSTANTIATE_TEST_SUITE_P(Envios, ForecourtCycleRegistration, ::testing::ValuesIn(kRegistros),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
