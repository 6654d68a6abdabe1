// The till closing against the site database and the stand-in: the hold-back of a till whose
// sales or documents are not all in the cloud, the closing time, the packet with its readings,
// movements and withdrawals, and what each kind of reply leaves marked.
#include "sync/tills/envia_fechamento_caixa.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

// The injected now: 24 May 2025, 08:30:00.
double agora() { return encodeDateTime({2025, 5, 24, 8, 30, 0, 0}); }

class FechamentoTest : public TillStepTest {
  protected:
    // A closed, registered till 1 on terminal 01, with its closing time (SQL).
    void caixaFechado(const std::string& fechamento = "'2025-05-23 14:00:00'") {
        // The arguments are pasted in as SQL, hence the quotes inside the quotes: "'1'" is a text
        // value and "null" would be a real NULL. 601 is the till's registered number, the one the
        // cloud is told, while 1 is only its key in the site database.
        caixa(1, "01", "'1'", "601", "'S'", "'700'", "'2025-05-23 06:00:00'", fechamento);
    }
    // The clock is passed in, so a closing time taken from it is the same in each run.
    bool enviar() { return EnviaFechamentoCaixa(h_.dmp, agora); }
    // chave is the local key in fechacaixa, not the registered number: till 1 here is 601 in the
    // packets.
    std::string enviadoCaixa(int chave = 1) {
        return valor("select integracaoweb from fechacaixa where cai_cd_caixa = " +
                     std::to_string(chave));
    }
    // Reads the last closing received. With none received it gives an empty text, so a test fails
    // on the comparison instead of calling back() on an empty list.
    std::string horarioEnviado() {
        const auto corpos = recebidos(kRotaFechar);
        return corpos.empty() ? std::string() : corpos.back().find("CAI_TS_FECHAMENTO")->text();
    }
};

// Each till misses just one condition: the first is closed but has no registered number, the
// second has its number but is still open.
TEST_F(FechamentoTest, NoClosedRegisteredUnsentTillMeansNothingSent) {
    caixa(1, "01", "'1'", "null", "'S'");  // not registered
    caixa(2, "02", "'1'", "602", "'N'");   // open
    EXPECT_FALSE(enviar());
    // The words are also part of each hold-back entry, so a count of one leaves no room for a
    // hold-back beside another entry holding them.
    EXPECT_EQ(contaLog("Fechamento de Caixa"), 1u);
    EXPECT_EQ(standin_.count("POST", kRotaFechar), 0u);
}

// One way a till is held back. The texts are SQL pieces, so a new case needs only a new row in the
// table below.
struct Retencao {
    const char* nome;
    const char* modelo;      // of the two sent sales
    // $1 is bound to the key that venda() returns for the sale it has just inserted.
    const char* documentos;  // SQL giving the first sent sale's document not integrated
    bool vendaPendente;      // one unsent sale besides
    // The whole entry, with every reason in it. Each reason ends in \r, so two reasons make one
    // text with two \r and not two entries.
    const char* texto;       // the one log entry
};

// Both cases expect "2 vendas" although only one document row is inserted: a sent sale with no
// document row counts as not integrated, just like one whose row says 'N'. The first case also
// shows the order of the reasons, pending sales before documents.
const Retencao kRetencoes[] = {
    {"UnsentSaleAndNfce", "'65'",
     "insert into nfce (nfc_cd_pedido, nfc_fl_vintoraweb) values ($1, 'N')", true,
     "Fechamento de Caixa não enviado - Vendas pendentes = 1 - Pdv: 01 - Data: 23/05/2025 - "
     "Turno: 1\rFechamento de Caixa não enviado - Existem 2 vendas com NFCe não integrada - "
     "Pdv: 01 - Data: 23/05/2025 - Turno: 1\r"},
    {"SatReceipts", "'59'", "insert into sat (sat_ds_pedido, sat_fl_vintoraweb) values ($1, 'N')",
     false,
     "Fechamento de Caixa não enviado - Existem 2 vendas com SAT não integrado - Pdv: 01 - "
     "Data: 23/05/2025 - Turno: 1\r"},
};

// A class of its own for the table, because GoogleTest ties a parameterised fixture to one
// parameter type; the plain TEST_F cases stay on the base.
class RetencaoTest : public FechamentoTest, public ::testing::WithParamInterface<Retencao> {};

TEST_P(RetencaoTest, HoldsTheClosingBackInOneEntryAndSendsNothing) {
    const Retencao& r = GetParam();
    caixaFechado();
    // This is the sale behind "Vendas pendentes = 1". In the SAT case it is left out, and the
    // expected text then has no line on pending sales.
    if (r.vendaPendente) venda("01", "'N'");
    // One sent sale with its document not integrated, one with no document row at all.
    conn_.exec(r.documentos, {venda("01", "'S'", r.modelo)});
    // No document is inserted for this sale. It is the second of the "2 vendas" in the expected
    // text.
    venda("01", "'S'", r.modelo);
    // What does not count: a cancelled unsent sale, another shift's, an integrated document.
    venda("01", "'N'", "null", "'1'", "'C'");
    // Same terminal, but shift 2 while the till is of shift 1. If the step looked at the terminal
    // alone, the pending count would be one too high and the exact text below would not match.
    venda("01", "'N'", "null", "'2'");
    // The cloud would accept the closing, so a count of zero posts can only come from the step
    // holding it back.
    standin_.routine("TALVERY_PDV", "CAIXA_FECHAR", kAceito);

    // True although nothing is posted, where the test with no eligible till expects false: the
    // result does not tell whether a closing went out.
    EXPECT_TRUE(enviar());

    EXPECT_EQ(contaLog(r.texto), 1u) << h_.logText();
    // contaLog counts entries, not occurrences: in the first case the entry holds these words
    // twice and the count is still one.
    EXPECT_EQ(contaLog("Fechamento de Caixa não enviado"), 1u);
    EXPECT_EQ(standin_.count("POST", kRotaFechar), 0u);
    // The flag stays 'N', so the till is still waiting once its sales and documents are up.
    EXPECT_EQ(enviadoCaixa(), "N");
}

// The name after the slash comes from nome, which GoogleTest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pendencies, RetencaoTest, ::testing::ValuesIn(kRetencoes),
                         [](const auto& info) { return std::string(info.param.nome); });

// One way the closing time is found. What is sent and what is stored are kept apart because they
// can differ, as in the Midnight case.
struct Horario {
    const char* nome;
    // With "null" the step has to work the time out; otherwise the stored time is used.
    const char* fechamento;  // SQL of till 1's closing
    // "select 1" stands where no further till is needed, as exec() is run in every case.
    const char* seguintes;   // SQL inserting the tills after it
    const char* enviado;
    const char* gravado;
};

// In the first case tills 2 and 3 follow on terminal 01, opened at 14:00 and 22:00, and till 4 on
// terminal 02 at 10:00. 14:00 wins: the earliest opening on the same terminal, whatever the
// insertion order. With no later till on the terminal, or one without an opening, the injected now
// is taken. A closing at exactly 00:00:00 is sent as 00:00:01 but stays 00:00:00 in the database.
const Horario kHorarios[] = {
    {"NextTillsOfItsTerminal", "null",
     "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado, integracaoweb,"
     " cai_ts_abertura) values"
     " (3, '2025-05-23', '3', '01', 'N', 'N', '2025-05-23 22:00:00'),"
     " (2, '2025-05-23', '2', '01', 'N', 'N', '2025-05-23 14:00:00'),"
     " (4, '2025-05-23', '2', '02', 'N', 'N', '2025-05-23 10:00:00')",
     "23/05/2025 14:00:00", "2025-05-23 14:00:00"},
    {"LastTillOfItsTerminal", "null",
     "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado, integracaoweb,"
     " cai_ts_abertura) values (4, '2025-05-23', '2', '02', 'N', 'N', '2025-05-23 10:00:00')",
     "24/05/2025 08:30:00", "2025-05-24 08:30:00"},
    {"NextTillWithoutOpening", "null",
     "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, fechado, integracaoweb)"
     " values (2, '2025-05-23', '2', '01', 'N', 'N')",
     "24/05/2025 08:30:00", "2025-05-24 08:30:00"},
    {"Midnight", "'2025-05-23 00:00:00'", "select 1", "23/05/2025 00:00:01", "2025-05-23 00:00:00"},
    {"Stored", "'2025-05-23 13:59:58'", "select 1", "23/05/2025 13:59:58", "2025-05-23 13:59:58"},
};

class HorarioTest : public FechamentoTest, public ::testing::WithParamInterface<Horario> {};

TEST_P(HorarioTest, SendsAndStoresTheClosingTime) {
    caixaFechado(GetParam().fechamento);
    // The tills added here are all open, so till 1's closing is the only one to go and
    // horarioEnviado() reads that one.
    conn_.exec(GetParam().seguintes);
    standin_.routine("TALVERY_PDV", "CAIXA_FECHAR", kAceito);

    EXPECT_TRUE(enviar());

    EXPECT_EQ(horarioEnviado(), GetParam().enviado);
    // A time the step worked out is also written to the till, so the site and the cloud hold the
    // same closing.
    EXPECT_EQ(valor("select cai_ts_fechamento from fechacaixa where cai_cd_caixa = 1"),
              GetParam().gravado);
}

INSTANTIATE_TEST_SUITE_P(Times, HorarioTest, ::testing::ValuesIn(kHorarios),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FechamentoTest, CarriesTheReadingsAndTheMovementsAndWithdrawalsNotSentAlone) {
    caixaFechado();
    // Each table gets rows that must travel and rows that must not. The reading of shift 2 stays
    // out, and so do the expenses, supplies and withdrawals flagged 'N' or 'S'. The products,
    // tanks and pumps are there to turn the codes '00017', '03' and '05' into 81, 82 and 83.
    conn_.exec(
        "insert into produtos (idt, codpro, codlmc) values (81, '00017', '12345678901');"
        "insert into tanques (idt, codtan) values (82, '03');"
        "insert into bombas (idt, codbom) values (83, '05');"
        "insert into fechabomba (dtmov, turno, codpdv, codbom, codtan, codpro, encltsa, enclts,"
        " qtdeaf, preco, pcusto) values"
        " ('2025-05-23', '1', '01', '05', '03', '00017', 1000.5, 1200.25, 20, 5.799, 4.5),"
        " ('2025-05-23', '2', '01', '05', '03', '00017', 1, 2, 0, 5, 4);"
        "insert into despesa_pista (matricula, dtmov, valor, turno, pdv, historico, cupom,"
        " integracaoweb) values"
        " ('701', '2025-05-23', 12.5, '1', '01', repeat('x', 60), '123', null),"
        " ('701', '2025-05-23', 99, '1', '01', 'enviada', '124', 'N'),"
        " ('701', '2025-05-23', 98, '1', '01', 'enviada', '125', 'S');"
        "insert into suprimento (dtmov, turno, codpdv, operador, dinheiro, cmo_ds_historico,"
        " integracaoweb) values"
        " ('2025-05-23', '1', '01', '700', 50, null, null),"
        " ('2025-05-23', '1', '01', '700', 51, 'enviado', 'S');"
        "insert into sangria_caixa (dtmov, turno, codpdv, operador, dinheiro, cheque_vista,"
        " cartao_credito, notas, carta_frete, emprestimo, despesa, cheque_pre, cre_vl_vale,"
        " san_ds_coo, hsmov, dataemissao, san_tx_obs, cre_cd_conta, integracaoweb) values"
        " ('2025-05-23', '1', '01', '700', 100, 1, 2, 3, 4, 5, 6, 7, 8, '000321', '10:15:00',"
        "  '2025-05-23', 'cofre', 0, null),"
        " ('2025-05-23', '1', '01', '700', 200, 0, 0, 0, 0, 0, 0, 0, 0, '000322', '11:15:00',"
        "  '2025-05-23', null, 7, 'N')");
    standin_.routine("TALVERY_PDV", "CAIXA_FECHAR", kAceito);

    EXPECT_TRUE(enviar());

    const auto corpos = standin_.received("POST", kRotaFechar);
    ASSERT_EQ(corpos.size(), 1u);
    const json::Value pacote = json::parse(corpos[0].body);
    // Vectors compare element by element, so this fixes the order of the members as well as their
    // names, and an extra member fails it.
    std::vector<std::string> chaves;
    for (const auto& m : pacote.members()) chaves.push_back(m.name);
    EXPECT_EQ(chaves, (std::vector<std::string>{"CAI_CD_CAIXA", "CAI_CD_FUNCIONARIO",
                                                "CAI_TS_FECHAMENTO", "ENC", "MOV", "RET"}));
    // The registered number 601, not the local key 1.
    EXPECT_EQ(pacote.find("CAI_CD_CAIXA")->text(), "601");
    // The till row holds employee '700'; the packet carries that employee's number, 70.
    EXPECT_EQ(pacote.find("CAI_CD_FUNCIONARIO")->text(), "70");
    EXPECT_EQ(pacote.find("ENC")->items().size(), 1u);
    // The LMC code is text in the database and a number in the packet. 12345678901 does not fit in
    // 32 bits, so a narrower type on the way would change it.
    EXPECT_EQ(pacote.find("ENC")->at(0),
              json::parse(R"({"ENC_CD_PRODUTO":81,"ENC_CD_TANQUE":82,"ENC_CD_BICO":83,)"
                          R"("ENC_CD_PRODUTO_LMC":12345678901,"ENC_VL_ABERTURA":1000.5,)"
                          R"("ENC_VL_FECHAMENTO":1200.25,"ENC_VL_AFERICAO":20,)"
                          R"("ENC_VL_PRECO":5.799,"ENC_VL_PRECO_CUSTO":4.5,"ENC_CD_CAIXA":601})"));
    // Only the rows with no flag travel in the closing; the union gives no order.
    const json::Value* mov = pacote.find("MOV");
    // Two of the five rows inserted: one expense of three and one supply of two.
    ASSERT_EQ(mov->items().size(), 2u);
    // Finds the expense by its type, "D"; with exactly two items the supply is then at 1 -
    // despesa.
    const std::size_t despesa = mov->at(0).find("CMO_FL_TIPO")->text() == "D" ? 0 : 1;
    // The history of 60 letters is cut to 50.
    EXPECT_EQ(mov->at(despesa),
              json::parse(R"({"CMO_CD_FUNCIONARIO":71,"CMO_VL_CAIXA_MOVIMENTO":12.5,)"
                          R"("CMO_DS_COO":"123","CMO_FL_TIPO":"D","CMO_DS_HISTORICO":")" +
                          std::string(50, 'x') + "\"}"));
    // A supply with no history of its own gets a fixed text, and its document number is "000000".
    EXPECT_EQ(mov->at(1 - despesa),
              json::parse(R"({"CMO_CD_FUNCIONARIO":70,"CMO_VL_CAIXA_MOVIMENTO":50,)"
                          R"("CMO_DS_COO":"000000","CMO_FL_TIPO":"C",)"
                          R"("CMO_DS_HISTORICO":"SUPRIMENTO DE CAIXA"})"));
    // A withdrawal with account 0 names none.
    ASSERT_EQ(pacote.find("RET")->items().size(), 1u);
    // The amounts are all different, so two swapped fields would show. The comparison covers the
    // whole object, so a CRE_CD_CONTA member would fail it.
    EXPECT_EQ(pacote.find("RET")->at(0),
              json::parse(R"({"CRE_CD_FUNCIONARIO":70,"CRE_VL_DINHEIRO":100,"CRE_VL_CHEQUE":1,)"
                          R"("CRE_VL_CARTAO":2,"CRE_VL_NOTA":3,"CRE_VL_CARTA_FRETE":4,)"
                          R"("CRE_VL_EMPRESTIMO":5,"CRE_VL_DESPESA":6,"CRE_VL_CHEQUE_PRE":7,)"
                          R"("CRE_VL_VALE":8,"CRE_DS_COO":"000321","CRE_TM_SANGRIA":"10:15:00",)"
                          R"("CRE_DT_SANGRIA":"23\/05\/2025","CRE_TX_OBS":"cofre"})"));
}

TEST_F(FechamentoTest, AWithdrawalWithAnAccountNamesItAndATillWithoutRowsSendsEmptyLists) {
    caixaFechado();
    // Same date and shift as till 1 but on terminal 02, so the withdrawal below belongs to this
    // till alone.
    caixa(2, "02", "'1'", "602", "'S'", "'700'", "'2025-05-23 06:00:00'", "'2025-05-23 14:00:00'");
    conn_.exec(
        "insert into sangria_caixa (dtmov, turno, codpdv, operador, dinheiro, cre_cd_conta)"
        " values ('2025-05-23', '1', '02', '700', 10, 7)");
    standin_.routine("TALVERY_PDV", "CAIXA_FECHAR", kAceito);

    EXPECT_TRUE(enviar());

    for (const json::Value& pacote : recebidos(kRotaFechar)) {
        const bool vazio = pacote.find("CAI_CD_CAIXA")->text() == "601";
        EXPECT_EQ(pacote.find("ENC")->size(), 0u);
        EXPECT_EQ(pacote.find("MOV")->size(), 0u);
        // An ASSERT, because the next check reads element 0 and needs it to exist.
        ASSERT_EQ(pacote.find("RET")->size(), vazio ? 0u : 1u);
        if (!vazio) {
            EXPECT_EQ(pacote.find("RET")->at(0).find("CRE_CD_CONTA")->text(), "7");
        }
    }
    // The loop above checks nothing when no packet arrives; this count makes sure both did.
    EXPECT_EQ(standin_.count("POST", kRotaFechar), 2u);
}

// A meter reading the closing carries, changed while the closing is on its way: the till stays
// unsent, and the next pass sends the closing with the reading as it now stands, once.
TEST_F(FechamentoTest, AClosingWhoseReadingChangedOnItsWayGoesUpNextWithTheNewReadingOnce) {
    caixaFechado();
    conn_.exec(
        "insert into fechabomba (dtmov, turno, codpdv, codbom, codtan, codpro, encltsa, enclts,"
        " qtdeaf, preco, pcusto) values ('2025-05-23', '1', '01', '05', '03', '00017', 1000,"
        " 1200, 0, 5, 4)");
    standin_.routine("TALVERY_PDV", "CAIXA_FECHAR", kAceito);
    // Lets the hook change the reading once only, so the second closing meets rows that stay put.
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        // The change comes from a session of its own, closed when the hook returns, while the step
        // is still waiting for its reply.
        db::Connection outra(params_);
        outra.exec("update fechabomba set enclts = 1250");
    });

    // The cloud accepts this closing with 1200, but the database already says 1250, so the till
    // must not be marked.
    enviar();
    EXPECT_EQ(enviadoCaixa(), "N");
    // This pass sends 1250 and marks the till. The one after it finds nothing to send, hence two
    // bodies for three passes.
    enviar();
    enviar();

    const auto corpos = recebidos(kRotaFechar);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos[0].find("ENC")->at(0).find("ENC_VL_FECHAMENTO")->text(), "1200");
    EXPECT_EQ(corpos[1].find("ENC")->at(0).find("ENC_VL_FECHAMENTO")->text(), "1250");
    EXPECT_EQ(enviadoCaixa(), "S");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
}

// A withdrawal the closing carries whose date is no date: that closing waits alone, with one
// line and one report, and the other till's goes.
TEST_F(FechamentoTest, AClosingThatCannotGoWaitsAloneAndTheOtherGoes) {
    caixaFechado();
    caixa(2, "02", "'1'", "602", "'S'", "'700'", "'2025-05-23 06:00:00'", "'2025-05-23 14:00:00'");
    // PostgreSQL stores 'infinity' as a date, so the insert works and the trouble comes only when
    // the packet needs a day, month and year.
    conn_.exec(
        "insert into sangria_caixa (dtmov, turno, codpdv, operador, dinheiro, dataemissao)"
        " values ('2025-05-23', '1', '01', '700', 10, 'infinity')");
    standin_.routine("TALVERY_PDV", "CAIXA_FECHAR", kAceito);

    EXPECT_TRUE(enviar());
    // The second pass meets till 1 again, yet the counts below stay at one line and one report.
    // Till 2 was marked in the first pass and is not sent twice.
    EXPECT_TRUE(enviar());

    const auto corpos = recebidos(kRotaFechar);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("CAI_CD_CAIXA")->text(), "602");
    EXPECT_EQ(enviadoCaixa(1), "N");
    EXPECT_EQ(enviadoCaixa(2), "S");
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("Tabela: fechacaixa chave: 1"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// A reply of the cloud and what the step must make of it.
struct Resposta {
    const char* nome;
    Reply resposta;
    bool aceito;
    std::size_t jaFechado;    // "O caixa informado já está fechado." lines
    std::size_t semMensagem;  // "Fechamento de caixa sem mensagem" lines
};

// RET 0 is an acceptance even when the cloud says the till was already closed, and so is an empty
// body with status 200; these two leave a line in the log. Another RET, status 500 or a body that
// is not JSON leaves the till unsent.
const Resposta kRespostas[] = {
    {"Accepted", kAceito, true, 0, 0},
    {"AlreadyClosed", Reply::json(R"({"RET":0,"CAIXA_FECHADO":"S"})"), true, 1, 0},
    {"EmptyBody", Reply::text("", 200), true, 0, 1},
    {"Refused", Reply::json(R"({"RET":2,"MEN":"caixa recusado"})"), false, 0, 0},
    {"Failed", Reply::json(R"({"RET":1,"MEN":"erro"})", 500), false, 0, 0},
    {"NotJson", Reply::json(R"({"RET":0})").failing(standin::Fault::NotJson), false, 0, 0},
};

class RespostaTest : public FechamentoTest, public ::testing::WithParamInterface<Resposta> {};

TEST_P(RespostaTest, MarksEveryRowOfTheTillOnlyWhenTheCloudAccepted) {
    caixaFechado();
    // Another row of the same date, shift and terminal, and one of another shift.
    caixa(2, "01", "'1'", "null", "'N'");
    // Same date and terminal but another shift: it must stay 'N' whatever the reply, which shows
    // that the marking goes no wider than the shift.
    caixa(3, "01", "'2'", "null", "'N'");
    standin_.routine("TALVERY_PDV", "CAIXA_FECHAR", GetParam().resposta);

    // An error reply of the cloud goes to the error log, which ends the process.
    try {
        // Only ProcessEnded is swallowed, so that the checks below run for the failing replies
        // too; another exception still fails the test.
        enviar();
    } catch (const service::ProcessEnded&) {
    }

    const std::string esperado = GetParam().aceito ? "S" : "N";
    EXPECT_EQ(enviadoCaixa(1), esperado);
    // Till 2 is open and has no registered number, so it would never go by itself. It is marked
    // together with till 1 because date, shift and terminal are the same.
    EXPECT_EQ(enviadoCaixa(2), esperado);
    EXPECT_EQ(enviadoCaixa(3), "N");
    EXPECT_EQ(contaLog("O caixa informado já está fechado."), GetParam().jaFechado);
    EXPECT_EQ(contaLog("Fechamento de caixa sem mensagem"), GetParam().semMensagem);
    // What was not accepted goes again, and only that.
    const std::size_t antes = standin_.count("POST", kRotaFechar);
    standin_.routine("TALVERY_PDV", "CAIXA_FECHAR", kAceito);
    enviar();
    // An accepted till adds no request, a refused one adds exactly one, and either way till 1 ends
    // up marked.
    EXPECT_EQ(standin_.count("POST", kRotaFechar), antes + (GetParam().aceito ? 0u : 1u));
    EXPECT_EQ(enviadoCaixa(1), "S");
}

INSTANTIATE_TEST_SUITE_P(Replies, RespostaTest, ::testing::ValuesIn(kRespostas),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(FechamentoTest, ConfirmaCaixaExportadoTellsWhetherARowIsMarked) {
    caixa(1, "01");
    const TDate data(*tryEncodeDate(2025, 5, 23));
    EXPECT_TRUE(ConfirmaCaixaExportado(h_.dmp, "1", "01", data));
    EXPECT_EQ(enviadoCaixa(1), "S");
    // No row has shift 2, so nothing is marked and the answer is false.
    EXPECT_FALSE(ConfirmaCaixaExportado(h_.dmp, "2", "01", data));
}

}  // namespace
}  // namespace talvery::sync::test
