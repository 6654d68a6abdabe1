// The forecourt uploads' rows that stay pending, against PostgreSQL and the stand-in: a row the
// site changes while its packet is on its way (a joined, sub-selected or looked-up member, or
// one of its own columns) goes up next with the new value, once; a row whose packet does not
// build waits alone while the next one goes; a registration changed on its way keeps the
// cloud's identifier and goes up as a change.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/fuel/casos_pista.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class PendingTest : public WebStepTest {
  protected:
    void SetUp() override {
        WebStepTest::SetUp();
        for (const char* funcao :
             {"INCLUIR_AFERICAO", "INCLUIR_CAIXA_TANQUE_MEDIDA", "INCLUIR_BOMBA_SUBSTITUICAO",
              "INCLUIR_ABASTECIMENTO_PENDENTE", "EXCLUIR_ABASTECIMENTO_PENDENTE",
              "INCLUIR_DESCONTINUIDADE_ENCERRANTE", "ALTERAR_BICO", "ALTERAR_CONCENTRADOR",
              "ALTERAR_MEDIDOR_TANQUE", "INCLUIR_NOTIFICACAO_FALHA_INTEGRACAO_BOMBA"}) {
            standin_.routine("TALVERY_PDV", funcao, Reply::json(kAceite));
        }
        standin_.routine("BICO", "ATUALIZAR_MULTIPLICADOR_BICO", Reply::json(kAceite));
    }
    void rodar(const Passo& passo) { passo(h_.dmp, *web_); }
    // The first packet to `rota` is held while the till runs `mudanca` on its own session.
    void mudaNoPrimeiroEnvio(const std::string& rota, const std::string& mudanca) {
        auto feito = std::make_shared<bool>(false);
        standin_.beforeReply(
            [this, rota, mudanca, feito](const standin::ReceivedRequest& r, const Reply&) {
                if (*feito || r.path != rota) return;
                *feito = true;
                try {
                    db::Connection outra(params_);
                    outra.exec(mudanca);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << mudanca << ": " << e.what();
                }
            });
    }
    std::vector<std::string> enviados(std::string_view rota, std::string_view membro) const {
        return membrosEnviados(standin_, rota, membro);
    }
};

class ChangedOnItsWay : public PendingTest, public ::testing::WithParamInterface<MudancaNoEnvio> {};

TEST_P(ChangedOnItsWay, StaysPendingAndGoesUpNextWithTheNewValueOnce) {
    const MudancaNoEnvio& c = GetParam();
    conn_.exec(c.preparo);
    mudaNoPrimeiroEnvio(c.rota, c.mudanca);

    rodar(c.passo);
    EXPECT_EQ(valor(c.estado), c.pendente);
    EXPECT_EQ(contaLog(kAlterado), 1u) << h_.logText();

    rodar(c.passo);
    rodar(c.passo);
    EXPECT_EQ(valor(c.estado), c.enviado);
    EXPECT_EQ(enviados(c.rota, c.membro), (std::vector<std::string>{c.antes, c.depois}));
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Envios, ChangedOnItsWay, ::testing::ValuesIn(kMudancas),
                         [](const auto& info) { return std::string(info.param.nome); });

class RowThatCannotGoUp : public PendingTest,
                          public ::testing::WithParamInterface<LinhaQueNaoVai> {};

TEST_P(RowThatCannotGoUp, WaitsAloneWithOneLineAndOneReportWhileTheNextGoes) {
    const LinhaQueNaoVai& c = GetParam();
    conn_.exec(c.preparo);

    rodar(c.passo);
    rodar(c.passo);

    EXPECT_EQ(valor(c.estado), c.esperado);
    EXPECT_EQ(standin_.count("POST", c.rota), 1u);
    EXPECT_EQ(contaLog(kNaoEnviado), 1u) << h_.logText();
    EXPECT_EQ(contaLog(std::string("'infinity' is not a valid date and time. ") + c.chave), 1u)
        << h_.logText();
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith.has_value());
}

INSTANTIATE_TEST_SUITE_P(Envios, RowThatCannotGoUp, ::testing::ValuesIn(kLinhasQueNaoVao),
                         [](const auto& info) { return std::string(info.param.nome); });

class RegistrationChangedOnItsWay : public PendingTest,
                                    public ::testing::WithParamInterface<Registro> {};

// The cloud holds the row from its registration on: a second registration would make a second
// one. The row keeps the identifier, and its change goes up as a change in the same run.
TEST_P(RegistrationChangedOnItsWay, KeepsTheCloudsIdentifierAndGoesUpAsAChange) {
    const Registro& c = GetParam();
    conn_.exec(c.preparo);
    const std::string incluir = c.incluir;
    standin_.routine(incluir.substr(0, incluir.find('/')), incluir.substr(incluir.find('/') + 1),
                     Reply::json(c.resposta));
    mudaNoPrimeiroEnvio(c.incluir, c.mudanca);

    rodar(c.passo);
    rodar(c.passo);

    EXPECT_EQ(valor(c.estado), c.esperado);
    EXPECT_EQ(standin_.count("POST", c.incluir), 1u);
    const auto mudados = standin_.received("POST", c.alterar);
    ASSERT_EQ(mudados.size(), 1u);
    const json::Value pacote = json::parse(mudados[0].body);
    EXPECT_EQ(pacote.find(c.membroIdentificador)->raw(), "900") << mudados[0].body;
    EXPECT_NE(mudados[0].body.find("10.0.0.9"), std::string::npos) << mudados[0].body;
    EXPECT_EQ(contaLog(kAlterado), 1u);
}

INSTANTIATE_TEST_SUITE_P(Envios, RegistrationChangedOnItsWay, ::testing::ValuesIn(kRegistros),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
