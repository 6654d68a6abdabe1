// The till steps through the running program's cycle: tills registered or waiting for their
// registration, closings sent or held back, and rows that wait alone while the cycle goes on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class TillsCycleTest : public CycleTest {
  protected:
    // The cycle's connect brings the schema up to date; the tills need its columns already.
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        conn_.exec(
            "insert into pdv (idt, codpdv) values (31, '01'), (32, '02'), (33, '03');"
            "insert into funcionarios (idt, matr) values (70, '700');");
    }

    void caixa(int chave, const std::string& pdv, const std::string& turno, const std::string& idt,
               const std::string& fechado) {
        conn_.exec(
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt, fechado,"
            " integracaoweb, matricula, cai_ts_abertura, cai_ts_fechamento) values (" +
            std::to_string(chave) + ", '2025-05-23', '" + turno + "', '" + pdv + "', " + idt +
            ", '" + fechado + "', 'N', '700', '2025-05-23 06:00:00'," + " '2025-05-23 14:00:00')");
    }
    void venda(const std::string& pdv, const std::string& turno, const std::string& modelo) {
        conn_.exec(
            "insert into pedido (dtem, turno, pdv, vendedor, integracaoweb, ven_ds_modelo)"
            " values ('2025-05-23', '" +
            turno + "', '" + pdv + "', '700', 'S', " + modelo + ")");
    }
};

TEST_F(TillsCycleTest, RegistersATillClosesOneWhoseSalesAreInAndHoldsBackAnother) {
    caixa(1, "01", "1", "null", "N");  // activity, no identifier yet
    venda("01", "1", "null");
    caixa(2, "02", "1", "602", "S");  // closed, every sale in the cloud
    venda("02", "1", "null");
    caixa(3, "03", "1", "603", "S");  // closed, a sale whose NFC-e is not in the cloud
    venda("03", "1", "'65'");
    criar();
    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR",
                    Reply::json(R"({"RET":0,"OBJ":{"CAI_CD_CAIXA":501}})"));
    standin.routine("TALVERY_PDV", "CAIXA_FECHAR", Reply::json(R"({"RET":0,"OBJ":{}})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select idt from fechacaixa where cai_cd_caixa = 1"), "501");
    EXPECT_EQ(scalar("select integracaoweb from fechacaixa where cai_cd_caixa = 2"), "S");
    EXPECT_EQ(scalar("select integracaoweb from fechacaixa where cai_cd_caixa = 3"), "N");
    ASSERT_EQ(standin.count("POST", "TALVERY_PDV/CAIXA_FECHAR"), 1u);
    EXPECT_NE(
        standin.received("POST", "TALVERY_PDV/CAIXA_FECHAR")[0].body.find(R"("CAI_CD_CAIXA":602)"),
        std::string::npos);
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "Existem 1 vendas com NFCe não integrada - Pdv: 03"), 1u) << log;
    for (const char* passo : {"GetTurno", "CaixaAtualizaNotasPendentes", "EnviaFechamentoCaixa"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
}

// A till whose shift is no number waits alone: the other till is registered, the cycle goes on
// to the steps after the registration, and the process does not end.
TEST_F(TillsCycleTest, AShiftThatIsNoNumberWaitsAloneAndTheCycleGoesOn) {
    caixa(1, "01", "TURNO", "null", "N");
    venda("01", "TURNO", "null");
    caixa(2, "02", "1", "null", "N");
    venda("02", "1", "null");
    criar();
    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR",
                    Reply::json(R"({"RET":0,"OBJ":{"CAI_CD_CAIXA":502}})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/CAIXA_INCLUIR"), 1u);
    EXPECT_EQ(scalar("select string_agg(cai_cd_caixa || ':' || coalesce(idt::text, '-'), ','"
                     " order by cai_cd_caixa) from fechacaixa"),
              "1:-,2:502");
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "'' is not a valid integer value"), 1u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    // The rest of the cycle ran, in both cycles.
    EXPECT_EQ(ocorrencias(log, "Fechamento de Caixa"), 2u) << log;
}

// A till whose stored identifier is 0 has none yet: its withdrawal and its stand-alone card
// receipt wait while the cloud gives it none, and once it is registered they go up naming it.
TEST_F(TillsCycleTest, ATillStoredWithZeroWaitsForItsRegistrationAndItsRowsGoWithIt) {
    caixa(1, "01", "1", "0", "N");
    conn_.exec(
        "insert into sangria_caixa (dtmov, turno, codpdv, operador, dinheiro, integracaoweb)"
        " values ('2025-05-23', '1', '01', '700', 10, 'N');"
        "insert into cartes (controle, valor, movto, pdv, turno, matricula,"
        " car_bl_lancamento_avulso, car_fl_enviado)"
        " values (1, 25, '2025-05-23', '01', 1, '700', true, 'N')");
    criar();
    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR", Reply::json(R"({"RET":0,"OBJ":{}})"));
    standin.routine("TALVERY_PDV", "INCLUIR_CAIXA_RETIRADA", Reply::json(R"({"RET":0})"));
    standin.routine("CARTAO", "INCLUIR", Reply::json(R"({"RET":0,"OBJ":{}})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/CAIXA_INCLUIR"), 1u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_CAIXA_RETIRADA"), 0u);
    EXPECT_EQ(standin.count("POST", "CARTAO/INCLUIR"), 0u);

    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR",
                    Reply::json(R"({"RET":0,"OBJ":{"CAI_CD_CAIXA":603}})"));
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select idt from fechacaixa"), "603");
    const auto retiradas = standin.received("POST", "TALVERY_PDV/INCLUIR_CAIXA_RETIRADA");
    ASSERT_EQ(retiradas.size(), 1u);
    EXPECT_NE(retiradas[0].body.find(R"("CRE_CD_CAIXA":603,)"), std::string::npos)
        << retiradas[0].body;
    const auto cartoes = standin.received("POST", "CARTAO/INCLUIR");
    ASSERT_EQ(cartoes.size(), 1u);
    EXPECT_NE(cartoes[0].body.find(R"("CAR_CD_CAIXA":603,)"), std::string::npos) << cartoes[0].body;
    EXPECT_EQ(scalar("select integracaoweb from sangria_caixa"), "S");
    EXPECT_EQ(scalar("select car_fl_enviado from cartes"), "S");
}

TEST_F(TillsCycleTest, SendsTheDocumentsOfARegisteredTillAndKeepsThoseOfAnUnregisteredOne) {
    caixa(1, "01", "1", "601", "N");
    caixa(2, "02", "1", "null", "N");
    for (const char* pdv : {"01", "02"}) {
        const std::string valores = std::string("'2025-05-23', '1', '") + pdv + "', '700', 10, 'N'";
        conn_.exec(
            "insert into sangria_caixa (dtmov, turno, codpdv, operador, dinheiro,"
            " integracaoweb) values (" +
            valores + ")");
        conn_.exec(
            "insert into suprimento (dtmov, turno, codpdv, operador, dinheiro,"
            " integracaoweb) values (" +
            valores + ")");
        conn_.exec(
            "insert into despesa_pista (dtmov, turno, pdv, matricula, valor,"
            " integracaoweb) values (" +
            valores + ")");
    }
    criar();
    // The cloud registers no till this cycle: the second stays without an identifier.
    standin.routine("TALVERY_PDV", "CAIXA_INCLUIR", Reply::json(R"({"RET":0,"OBJ":{}})"));
    standin.routine("TALVERY_PDV", "INCLUIR_CAIXA_RETIRADA", Reply::json(R"({"RET":0})"));
    standin.routine("TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO", Reply::json(R"({"RET":0})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    for (const char* tabela : {"sangria_caixa", "suprimento", "despesa_pista"}) {
        const std::string pdv = std::string(tabela) == "despesa_pista" ? "pdv" : "codpdv";
        EXPECT_EQ(scalar(std::string("select string_agg(") + pdv + " || ':' || integracaoweb, ','" +
                         " order by " + pdv + ") from " + tabela),
                  "01:S,02:N")
            << tabela;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_CAIXA_RETIRADA"), 1u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_CAIXA_MOVIMENTO"), 2u);
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "Saque Cofre - Não existe conta configurada"), 1u) << log;
    for (const char* passo : {"EnviaDocumentosPista", "EnviaSaqueCofre"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
}

// The withdrawal whose document number is no integer waits alone: the other goes, the cycle goes
// on to the steps after it, and the process does not end.
TEST_F(TillsCycleTest, ASafeWithdrawalNumberThatIsNoIntegerWaitsAloneAndTheCycleGoesOn) {
    conn_.exec(
        "insert into conta (con_cd_conta, con_ds_conta, con_ds_referencia, con_bl_transf_saque,"
        " con_cd_conta_dest_saque) values (3, 'Caixa', '3', true, 8), (8, 'Cofre', '8', false,"
        " null);"
        "insert into saque_cofre (saq_cd_saque_cofre, saq_ts_saque, saq_ds_ref_saque,"
        " saq_vl_saque) values (1, '2025-05-23 18:40:00', '12a', 10),"
        " (2, '2025-05-23 18:45:00', '100', 10)");
    criar();
    standin.routine("CONTA_MOVIMENTO", "TRANSFERENCIA", Reply::json(R"({"RET":0})"));

    EXPECT_EQ(umCiclo(), 0);
    EXPECT_EQ(umCiclo(), 0);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select string_agg(saq_cd_saque_cofre || ':' ||"
                     " coalesce(saq_ds_integracaoweb, '-'), ',' order by saq_cd_saque_cofre)"
                     " from saque_cofre"),
              "1:-,2:S");
    const auto corpos = standin.received("POST", "CONTA_MOVIMENTO/TRANSFERENCIA");
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_NE(corpos[0].body.find(R"("comDsDocumento":100,)"), std::string::npos) << corpos[0].body;
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "'12a' is not a valid integer value"), 1u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    // The steps after it ran, in both cycles.
    EXPECT_EQ(ocorrencias(log, "Fechamento de Caixa"), 2u) << log;
}

}  // namespace
}  // namespace talvery::sync::test
