// The stand-alone card receipts against the site database and the stand-in: the four lookups
// (0 for what the site does not know), which cards go, which replies mark them sent, and an
// older database that sends none.
#include "sync/tills/incluir_cartoes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "service/dm_principal.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/respostas_envio.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRotaCartao = "CARTAO/INCLUIR";

class IncluirCartoesTest : public TillStepTest {
  protected:
    void SetUp() override {
        TillStepTest::SetUp();
        standin_.routine("CARTAO", "INCLUIR", kAceito);
        conn_.exec(
            "insert into administradora (idt, codadm) values (83, '07');"
            "insert into clientes (idt, cli_cod_a) values (81, '00012');");
        caixa(1, "01", "'1'", "601");
    }
    // A card of 23 May 2025; the codes and flags are SQL.
    void cartao(int controle, const std::string& codigos, const std::string& avulso = "true",
                const std::string& enviado = "'N'") {
        conn_.exec(
            "insert into cartes (controle, valor, movto, codadm, pdv, turno, codcli,"
            " matricula, car_bl_lancamento_avulso, car_fl_enviado) values (" +
            std::to_string(controle) + ", 25, '2025-05-23', " + codigos + ", " + avulso + ", " +
            enviado + ")");
    }
    std::string enviado(int controle) {
        return valor("select car_fl_enviado from cartes where controle = " +
                     std::to_string(controle));
    }
    const json::Value* enviadoDe(int controle) {
        corpos_ = recebidos(kRotaCartao);
        for (const auto& c : corpos_) {
            if (c.find("CAR_CD_REFERENCIA")->text() == std::to_string(controle)) return &c;
        }
        return nullptr;
    }
    void enviar() { IncluirCartoes(h_.dmp)(); }

    static constexpr const char* kConhecidos = "'07', '01', 1, '00012', '700'";
    static constexpr const char* kDesconhecidos = "'99', '09', 3, '99999', '799'";

  private:
    std::vector<json::Value> corpos_;
};

TEST_F(IncluirCartoesTest, EachPendingStandAloneCardGoesWithTheCloudsIdentifiersOrNone) {
    cartao(1, kConhecidos);
    cartao(2, kDesconhecidos, "true", "null");
    cartao(3, kConhecidos, "false");        // part of a sale
    cartao(4, kConhecidos, "true", "'S'");  // sent before

    enviar();

    EXPECT_EQ(standin_.count("POST", kRotaCartao), 2u);
    const json::Value* conhecido = enviadoDe(1);
    ASSERT_NE(conhecido, nullptr);
    for (const auto& [campo, esperado] : {std::pair{"CAR_CD_ADMINISTRADORA", "83"},
                                          {"CAR_CD_CAIXA", "601"},
                                          {"CAR_CD_CLIENTE", "81"},
                                          {"CAR_CD_FUNCIONARIO", "70"}}) {
        ASSERT_NE(conhecido->find(campo), nullptr) << campo;
        EXPECT_EQ(conhecido->find(campo)->text(), esperado) << campo;
    }
    const json::Value* desconhecido = enviadoDe(2);
    ASSERT_NE(desconhecido, nullptr);
    // Zeros leave the packet.
    for (const char* campo :
         {"CAR_CD_ADMINISTRADORA", "CAR_CD_CAIXA", "CAR_CD_CLIENTE", "CAR_CD_FUNCIONARIO"}) {
        EXPECT_EQ(desconhecido->find(campo), nullptr) << campo;
    }
    EXPECT_EQ(enviado(1), "S");
    EXPECT_EQ(enviado(2), "S");
    EXPECT_EQ(enviado(3), "N");
}

// The card names its administrator by the cloud identifier a lookup gives: an administrator
// that gets another identifier while the card is on its way keeps the card pending, and the next
// pass sends the new one, once.
TEST_F(IncluirCartoesTest, ACardWhoseAdministratorChangedOnItsWayGoesUpNextWithTheNewOne) {
    cartao(1, kConhecidos);
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("update administradora set idt = 84 where codadm = '07'");
    });

    enviar();
    EXPECT_EQ(enviado(1), "N");
    enviar();
    enviar();

    const auto corpos = recebidos(kRotaCartao);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos[0].find("CAR_CD_ADMINISTRADORA")->text(), "83");
    EXPECT_EQ(corpos[1].find("CAR_CD_ADMINISTRADORA")->text(), "84");
    EXPECT_EQ(enviado(1), "S");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
}

// A card whose date is no date cannot go in its packet: it waits alone, with one line and one
// report, and the other goes.
TEST_F(IncluirCartoesTest, ACardThatCannotGoWaitsAloneAndTheOtherGoes) {
    cartao(1, kConhecidos);
    cartao(2, kConhecidos);
    conn_.exec("update cartes set movto = 'infinity' where controle = 1");

    enviar();
    enviar();

    EXPECT_EQ(standin_.count("POST", kRotaCartao), 1u);
    ASSERT_NE(enviadoDe(2), nullptr);
    EXPECT_EQ(enviado(1), "N");
    EXPECT_EQ(enviado(2), "S");
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("Tabela: cartes chave: 1"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// A card goes up with its till's cloud identifier: it waits while its till, open, has none; a
// closed till that no registration will send lets it go.
TEST_F(IncluirCartoesTest, ACardWaitsForItsOpenTillsRegistration) {
    caixa(2, "02", "'1'", "null");
    caixa(3, "03", "'1'", "null", "'S'");
    cartao(1, "'07', '02', 1, '00012', '700'");
    cartao(2, "'07', '03', 1, '00012', '700'");

    enviar();
    EXPECT_EQ(standin_.count("POST", kRotaCartao), 1u);
    EXPECT_NE(enviadoDe(2), nullptr);
    EXPECT_EQ(enviado(1), "N");

    conn_.exec("update fechacaixa set idt = 602 where codpdv = '02'");
    enviar();
    ASSERT_NE(enviadoDe(1), nullptr);
    EXPECT_EQ(enviadoDe(1)->find("CAR_CD_CAIXA")->text(), "602");
    EXPECT_EQ(enviado(1), "S");
}

// A confirmation by code marks as the upload does: only a pending card, not one that has left
// the upload since (now part of a sale) nor one of another code.
TEST_F(IncluirCartoesTest, ConfirmingACardMarksOnlyThatPendingCard) {
    cartao(1, kConhecidos);
    cartao(2, kConhecidos);
    cartao(3, kConhecidos);
    conn_.exec("update cartes set car_bl_lancamento_avulso = false where controle = 3");

    for (const int controle : {2, 3, 99}) ConfirmaCartoaoEnviado(h_.dmp, controle);

    EXPECT_EQ(valor("select string_agg(controle || car_fl_enviado, ',' order by controle)"
                    " from cartes"),
              "1N,2S,3N");
    EXPECT_EQ(standin_.count("POST", kRotaCartao), 0u);
    h_.dmp.isPostgresSql = false;
    ConfirmaCartoaoEnviado(h_.dmp, 1);
    EXPECT_EQ(enviado(1), "N");
}

class RespostaCartaoTest : public IncluirCartoesTest,
                           public ::testing::WithParamInterface<RespostaEnvio> {};

TEST_P(RespostaCartaoTest, OnlyAnAcceptedCardIsMarkedSent) {
    cartao(1, kConhecidos);
    standin_.routine("CARTAO", "INCLUIR", GetParam().resposta);

    executaConforme(GetParam(), [this] { enviar(); });

    EXPECT_EQ(enviado(1), GetParam().aceita ? "S" : "N");
}

INSTANTIATE_TEST_SUITE_P(Replies, RespostaCartaoTest, ::testing::ValuesIn(kRespostasEnvio),
                         nomeResposta);

TEST_F(IncluirCartoesTest, AnOlderDatabaseSendsNoCard) {
    cartao(1, kConhecidos);
    h_.dmp.isPostgresSql = false;

    enviar();

    EXPECT_EQ(standin_.count("POST", kRotaCartao), 0u);
    EXPECT_EQ(enviado(1), "N");
}

}  // namespace
}  // namespace talvery::sync::test
