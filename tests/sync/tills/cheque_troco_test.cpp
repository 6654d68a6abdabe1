// The change cheques against the site database and the stand-in: the hand-outs marked by their
// flag alone once accepted, and the mirror of the cloud's list (cheques in use kept, a use
// cleared once its sale is sent, the site's own changes re-applied, a failed list changing
// nothing).
#include "sync/tills/cheque_troco.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "service/data_modules/dm_web.hpp"
#include "service/dm_principal.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/respostas_envio.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRotaLigacao = "TALVERY_PDV/INCLUIR_CAIXA_CHEQUE_TROCO";
constexpr std::string_view kRotaLista = "CHEQUE_PAGAR/CHEQUE_TROCO";

class ChequeTrocoTest : public TillStepTest {
  protected:
    void SetUp() override {
        TillStepTest::SetUp();
        web_.emplace(&h_.dmp.JsonConnection1,
                     [this](const std::string& t) { h_.dmp.logErroRetorno(t); });
        standin_.routine("TALVERY_PDV", "INCLUIR_CAIXA_CHEQUE_TROCO", kAceito);
    }
    void TearDown() override {
        web_.reset();
        TillStepTest::TearDown();
    }

    // A local change cheque; every value but the key is SQL.
    void cheque(int controle, const std::string& docu = "null", const std::string& valor = "50",
                const std::string& novoValor = "null") {
        conn_.exec(
            "insert into chequesd (controle, cheque, docu, valor, chp_vl_novo_valor, dtmov,"
            " turno, pdv) values (" +
            std::to_string(controle) + ", 'L" + std::to_string(controle) + "', " + docu + ", " +
            valor + ", " + novoValor + ", " +
            (docu == "null" ? "null, null, null" : "'2025-05-23', '1', '01'") + ")");
    }
    void lista(const std::string& objetos) {
        standin_.routine("CHEQUE_PAGAR", "CHEQUE_TROCO",
                         Reply::json(R"({"RET":0,"OBJ":[)" + objetos + "]}"));
    }
    static std::string naNuvem(int id, const std::string& valor = "100") {
        return R"({"chp_cd_cheque_pagar":)" + std::to_string(id) + R"(,"chp_ds_numero_cheque":"N)" +
               std::to_string(id) + R"(","chp_dt_bom_para":"2025-06-10","chp_vl_cheque_pagar":)" +
               valor +
               R"(,"chp_dt_cheque_pagar":"2025-05-20","chp_cd_pdv":31,)"
               R"("chp_cd_funcionario_troco":70})";
    }
    std::string controles() {
        return valor("select string_agg(controle::text, ',' order by controle) from chequesd");
    }
    std::string de(int controle, const std::string& colunas) {
        return valor("select " + colunas +
                     " from chequesd where controle = " + std::to_string(controle));
    }
    void sincronizar() { SincronizarChequeTroco(h_.dmp, web_->jcdsChequeTroco)(); }

    std::optional<service::Tdm_web> web_;
};

class LigacaoTest : public ChequeTrocoTest, public ::testing::WithParamInterface<RespostaEnvio> {};

TEST_P(LigacaoTest, AHandOutMovedOnItsWayKeepsTheMoveAndStaysPending) {
    conn_.exec(
        "insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_cheque, ctv_cd_caixa,"
        " ctv_fl_integracao_web, ctv_ts_evento) values"
        " (1, 10, 501, 'N', '2025-05-23 10:00:00'), (2, 11, 501, 'S', '2025-05-23 10:05:00')");
    // While the hand-out is on its way, the till moves it to another till.
    standin_.routine("TALVERY_PDV", "INCLUIR_CAIXA_CHEQUE_TROCO",
                     [this](const standin::ReceivedRequest&) {
                         conn_.exec(
                             "update cheque_troco_caixa set ctv_cd_caixa = 502"
                             " where ctv_cd_cheque_troco_caixa = 1");
                         return GetParam().resposta;
                     });

    executaConforme(GetParam(), [this] { IncluirCaixaChequeTroco(h_.dmp); });

    // A failed call is tried again by the client: every request carries the one pending link.
    const auto corpos = recebidos(kRotaLigacao);
    ASSERT_FALSE(corpos.empty());
    EXPECT_EQ(corpos[0].find("CCT_CD_CHEQUE_PAGAR")->text(), "10");
    EXPECT_EQ(corpos[0].find("CCT_CD_CAIXA")->text(), "501");
    // Accepted or not, the hand-out the till moved stays pending with its move: it goes again
    // under the till it now names.
    EXPECT_EQ(valor("select ctv_fl_integracao_web || ctv_cd_caixa from cheque_troco_caixa"
                    " where ctv_cd_cheque_troco_caixa = 1"),
              "N502");
}

INSTANTIATE_TEST_SUITE_P(Replies, LigacaoTest, ::testing::ValuesIn(kRespostasEnvio), nomeResposta);

// Only the hand-outs flagged "N" go up (the table's default flag is "N"), each with its key, its
// till, its cheque, its time and its flag; the accepted one gets its flag alone: the till, the
// cheque and the event time stay as the till program recorded them, to the microsecond.
TEST_F(ChequeTrocoTest, OnlyHandOutsFlaggedNGoUpAndTheMarkChangesTheFlagAlone) {
    conn_.exec(
        "insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_caixa, ctv_cd_cheque,"
        " ctv_ts_evento, ctv_fl_integracao_web) values"
        " (1, 10, 501, '2026-03-05 10:15:30.654321', 'N'), (2, 10, 502, '2026-03-05 11:00:00', 'S')");
    conn_.exec("insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_caixa,"
               " ctv_cd_cheque) values (3, 11, 501)");
    const auto semFlag = [this] {
        return valor("select string_agg((to_jsonb(c) - 'ctv_fl_integracao_web')::text, ';' order by"
                     " ctv_cd_cheque_troco_caixa) from cheque_troco_caixa c");
    };
    const std::string antes = semFlag();

    IncluirCaixaChequeTroco(h_.dmp);

    const auto corpos = recebidos(kRotaLigacao);
    ASSERT_EQ(corpos.size(), 2u);
    std::vector<std::string> chaves;
    for (const auto& c : corpos) chaves.push_back(c.find("CTV_CD_CHEQUE_TROCO_CAIXA")->text());
    std::sort(chaves.begin(), chaves.end());
    EXPECT_EQ(chaves, (std::vector<std::string>{"1", "3"}));
    for (const auto& c : corpos) {
        if (c.find("CTV_CD_CHEQUE_TROCO_CAIXA")->text() != "1") continue;
        EXPECT_EQ(c.find("CCT_CD_CAIXA")->text(), "10");
        EXPECT_EQ(c.find("CCT_CD_CHEQUE_PAGAR")->text(), "501");
        EXPECT_EQ(c.find("CCT_TS_EVENTO")->text(), "05/03/2026 10:15:30");
        EXPECT_EQ(c.find("CTV_FL_INTEGRACAO_WEB")->text(), "N");
    }
    EXPECT_EQ(semFlag(), antes);
    EXPECT_EQ(valor("select string_agg(ctv_cd_caixa || '/' || ctv_cd_cheque || '/' ||"
                    " coalesce(ctv_ts_evento::text, '-') || '/' || ctv_fl_integracao_web, ' '"
                    " order by ctv_cd_cheque_troco_caixa) from cheque_troco_caixa"
                    " where ctv_cd_cheque_troco_caixa < 3"),
              "10/501/2026-03-05 10:15:30.654321/S 10/502/2026-03-05 11:00:00/S");
    EXPECT_EQ(valor("select ctv_cd_caixa || '/' || ctv_cd_cheque || '/' || ctv_fl_integracao_web"
                    " from cheque_troco_caixa where ctv_cd_cheque_troco_caixa = 3"),
              "11/501/S");

    // Nothing is pending any more.
    IncluirCaixaChequeTroco(h_.dmp);
    EXPECT_EQ(recebidos(kRotaLigacao).size(), 2u);
}

// A hand-out whose time is no time cannot go in its packet: it waits alone, with one line and
// one report, and the next goes; the moved one of the pass before goes up as it now stands.
TEST_F(ChequeTrocoTest, AHandOutThatCannotGoWaitsAloneAndTheNextGoes) {
    conn_.exec(
        "insert into cheque_troco_caixa (ctv_cd_cheque_troco_caixa, ctv_cd_cheque, ctv_cd_caixa,"
        " ctv_fl_integracao_web, ctv_ts_evento) values"
        " (1, 10, 501, 'N', 'infinity'), (2, 11, 501, 'N', '2025-05-23 10:05:00')");

    IncluirCaixaChequeTroco(h_.dmp);
    IncluirCaixaChequeTroco(h_.dmp);

    const auto corpos = recebidos(kRotaLigacao);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("CCT_CD_CHEQUE_PAGAR")->text(), "11");
    EXPECT_EQ(valor("select string_agg(ctv_fl_integracao_web, '' order by"
                    " ctv_cd_cheque_troco_caixa) from cheque_troco_caixa"),
              "NS");
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("Tabela: cheque_troco_caixa chave: 1"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

TEST_F(ChequeTrocoTest, AnEmptyListLeavesOnlyTheChequesInUse) {
    cheque(1);
    cheque(2, "'123'");
    cheque(3);
    lista("");

    sincronizar();

    EXPECT_EQ(controles(), "2");
    const auto pedidos = standin_.received("POST", kRotaLista);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"CHP_BL_DISPONIVEL_PDV":true})");
}

TEST_F(ChequeTrocoTest, TheListIsMirroredKeepingUsesOfUnsentSalesAndTheSitesChanges) {
    const std::string enviada = venda("01", "'S'");
    const std::string pendente = venda("01", "'N'");
    cheque(10, "null", "50", "80");  // the site set its value to 80
    cheque(11, "'" + pendente + "'");
    cheque(12, "'" + enviada + "'");
    cheque(14);                        // no longer listed, free
    cheque(15, "'" + pendente + "'");  // no longer listed, in use
    conn_.exec(
        "update chequesd set chp_dt_novo_bom_para = '2025-07-01',"
        " chp_cd_novo_funcionario_troco = 71 where controle = 11");
    lista(naNuvem(10) + "," + naNuvem(11) + "," + naNuvem(12) + "," + naNuvem(13, "42.5"));

    sincronizar();

    EXPECT_EQ(controles(), "10,11,12,13,15");
    EXPECT_EQ(de(10,
                 "cheque || ' ' || valor::float8 || ' ' || bompar::date || ' ' || movto ||"
                 " ' ' || chp_cd_pdv || ' ' || chp_cd_funcionario_troco"),
              "N10 80 2025-06-10 2025-05-20 31 70");
    EXPECT_EQ(de(11, "docu = '" + pendente + "' and dtmov is not null"), "t");
    // A cheque an unsent sale used keeps the value that sale goes up with; the site's own new
    // values still win.
    EXPECT_EQ(de(11, "bompar::date || ' ' || chp_cd_funcionario_troco || ' ' || valor::float8"),
              "2025-07-01 71 50");
    EXPECT_EQ(de(12, "coalesce(docu, dtmov::text, turno, pdv, 'livre')"), "livre");
    EXPECT_EQ(de(13, "cheque || ' ' || valor::float8 || ' ' || tpcheque || ' ' || bompar::date"),
              "N13 42.5 CHQ TROCO 2025-06-10");
    EXPECT_EQ(de(15, "docu = '" + pendente + "'"), "t");
}

class ListaFalhaTest : public ChequeTrocoTest,
                       public ::testing::WithParamInterface<RespostaEnvio> {};

TEST_P(ListaFalhaTest, ARequestThatDidNotSucceedChangesNoCheque) {
    cheque(1, "null", "50", "80");
    cheque(2, "'123'");
    standin_.routine("CHEQUE_PAGAR", "CHEQUE_TROCO", GetParam().resposta);

    executaConforme(GetParam(), [this] { sincronizar(); });

    EXPECT_EQ(controles(), "1,2");
    EXPECT_EQ(de(1, "valor::float8"), "50");
}

// Every reply but the acceptance.
INSTANTIATE_TEST_SUITE_P(Lists, ListaFalhaTest,
                         ::testing::Values(kRespostasEnvio[1], kRespostasEnvio[2],
                                           kRespostasEnvio[3]),
                         nomeResposta);

}  // namespace
}  // namespace talvery::sync::test
