// The pending-notes count against the site database and the stand-in: which tills are reported,
// when a stale count is reset, and a count the cloud did not accept staying unsent.
#include "sync/tills/caixa_atualiza_notas_pendentes.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "standin/cloud_standin.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class NotasPendentesTest : public TillStepTest {
  protected:
    // Till 1 (terminal 01, cloud 601) with three unsent NFC-e and what does not count: a sent
    // one, a cancelled one and one of another shift; till 2 (terminal 02, cloud 602) has none
    // but reported 2 before. Both are open.
    void SetUp() override {
        TillStepTest::SetUp();
        caixa(1, "01", "'1'", "601");
        caixa(2, "02", "'1'", "602");
        conn_.exec("update fechacaixa set cai_cd_notas_pendentes = 2 where idt = 602");
        nfce(venda("01"), "'O'", "'N'");
        nfce(venda("01"), "'N'", "'N'");
        nfce(venda("01"), "'O'", "'N'");
        nfce(venda("01"), "'O'", "'S'");
        nfce(venda("01"), "'C'", "'N'");
        nfce(venda("01", "'S'", "null", "'2'"), "'O'", "'N'");
        standin_.routine("TALVERY_PDV", "CAIXA_ATUALIZAR_NOTAS_PENDENTES", kAceito);
    }

    void nfce(const std::string& pedido, const std::string& status, const std::string& enviado) {
        conn_.exec("insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb) values ('" +
                   pedido + "', " + status + ", " + enviado + ")");
    }
    void passo() { CaixaAtualizaNotasPendentes(h_.dmp)(); }
    std::string contagem(int idt) {
        return valor("select cai_cd_notas_pendentes from fechacaixa where idt = " +
                     std::to_string(idt));
    }
};

TEST_F(NotasPendentesTest, StaleCountsAreResetOnlyInACycleWithoutUnsentNfce) {
    passo();
    ASSERT_EQ(standin_.count("POST", kRotaNotas), 1u);
    EXPECT_EQ(standin_.received("POST", kRotaNotas)[0].body,
              R"({"CAI_CD_CAIXA":601,"CAI_CD_NOTAS_PENDENTES":3})");
    EXPECT_EQ(contagem(601), "3");
    EXPECT_EQ(contagem(602), "2");
    EXPECT_EQ(contaLog("Caixa - Atualiza Notas Pendentes"), 1u);

    // An unchanged count is not sent again.
    passo();
    EXPECT_EQ(standin_.count("POST", kRotaNotas), 1u);

    // Once no till has unsent NFC-e, every open till with a count goes back to 0.
    conn_.exec("update nfce set nfc_fl_vintoraweb = 'S'");
    passo();
    std::set<std::string> zerados;
    for (const auto& r : standin_.received("POST", kRotaNotas)) zerados.insert(r.body);
    EXPECT_EQ(zerados,
              (std::set<std::string>{R"({"CAI_CD_CAIXA":601,"CAI_CD_NOTAS_PENDENTES":3})",
                                     R"({"CAI_CD_CAIXA":601,"CAI_CD_NOTAS_PENDENTES":0})",
                                     R"({"CAI_CD_CAIXA":602,"CAI_CD_NOTAS_PENDENTES":0})"}));
    EXPECT_EQ(contagem(601), "0");
    EXPECT_EQ(contagem(602), "0");
    passo();
    EXPECT_EQ(standin_.count("POST", kRotaNotas), 3u);
}

TEST_F(NotasPendentesTest, ACountTheCloudDidNotAcceptIsKeptUnsentAndGoesAgain) {
    for (const Reply& recusa : {Reply::json(R"({"RET":2,"MEN":"recusado"})"),
                                Reply::json(R"({"RET":0})").failing(standin::Fault::NotJson)}) {
        standin_.routine("TALVERY_PDV", "CAIXA_ATUALIZAR_NOTAS_PENDENTES", recusa);
        passo();
        EXPECT_EQ(contagem(601), "<null>");
    }
    standin_.routine("TALVERY_PDV", "CAIXA_ATUALIZAR_NOTAS_PENDENTES", kAceito);
    passo();
    EXPECT_EQ(standin_.count("POST", kRotaNotas), 3u);
    EXPECT_EQ(contagem(601), "3");
}

// The count stored is the count that went up, in every row of the till: one that changed while
// its packet was on its way (an NFC-e left unsent meanwhile) is not stored, and the next pass
// sends the new count, once.
TEST_F(NotasPendentesTest, ACountThatChangedOnItsWayIsNotStoredAndTheNewOneGoesNextOnce) {
    // Another row of the cloud's till 601: its shift's unsent NFC-e counts for that till too.
    caixa(3, "01", "'2'", "601");
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec(
            "insert into pedido (codi, dtem, turno, pdv, vendedor, integracaoweb)"
            " values ('09000001', '2025-05-23', '1', '01', '700', 'S');"
            "insert into nfce (nfc_cd_pedido, nfc_fl_status, nfc_fl_vintoraweb)"
            " values ('09000001', 'O', 'N')");
    });

    passo();
    EXPECT_EQ(contagem(601), "<null>");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    passo();
    passo();

    const auto corpos = standin_.received("POST", kRotaNotas);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos[0].body, R"({"CAI_CD_CAIXA":601,"CAI_CD_NOTAS_PENDENTES":4})");
    EXPECT_EQ(corpos[1].body, R"({"CAI_CD_CAIXA":601,"CAI_CD_NOTAS_PENDENTES":5})");
    EXPECT_EQ(valor("select string_agg(cai_cd_notas_pendentes::text, ',' order by cai_cd_caixa)"
                    " from fechacaixa where idt = 601"),
              "5,5");
}

// Each till's count goes alone: one the cloud refuses stays unsent, with one line and one
// report, and the other till's is sent and stored.
TEST_F(NotasPendentesTest, ARefusedCountWaitsAloneAndTheOtherTillsGoes) {
    nfce(venda("02"), "'O'", "'N'");
    standin_.routine("TALVERY_PDV", "CAIXA_ATUALIZAR_NOTAS_PENDENTES",
                     [](const standin::ReceivedRequest& r) {
                         return r.body.find(R"("CAI_CD_CAIXA":601)") != std::string::npos
                                    ? Reply::json(R"({"RET":2,"MEN":"recusado"})")
                                    : kAceito;
                     });

    passo();
    passo();

    EXPECT_EQ(contagem(601), "<null>");
    EXPECT_EQ(contagem(602), "1");
    EXPECT_EQ(standin_.count("POST", kRotaNotas), 3u);
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
