// The partner data of the login against PostgreSQL and the stand-in: the retail-data settings
// both ways, compared to the second, and the fleet-card product codes by the partner's table.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/products/atualiza_dados_scanntech.hpp"
#include "sync/products/atualizar_codigo_ticketlog.hpp"

namespace talvery::sync::test {
namespace {

constexpr const char* kEnvio = "TALVERY_PDV/INCLUIR_ALTERAR_SCANNTECH";

class ScanntechTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        applyCycleFormatSettings();
    }
    // Runs the step once on a login reply, as one login would. Tests that need a second login call
    // it again.
    void atualizar(const std::string& retorno) {
        // The clock is handed to the step as a function that returns this fixed moment, so a date
        // taken from today can be compared as text.
        const double hoje = encodeDateTime({2026, 12, 15, 9, 0, 0, 0});
        AtualizaDadosScanntech(h_.dmp, [hoje] { return hoje; })(retorno);
    }
    // A null column reads as a dash, which keeps never written apart from zero. No key is named
    // here or in the updates of these tests, so they count on a single company row.
    std::string empresa() {
        return valor(
            "select coalesce(scn_cd_id_empresa::text, '-') || '|' || "
            "coalesce(scn_cd_id_filial::text, '-') || '|' || "
            "coalesce(scn_tm_hora_envio::text, '-') from empresa");
    }
};

// The company row before, the company reply, the row afterwards and whether the last send
// went up.
struct Caso {
    const char* nome;
    // Pasted behind "update empresa set", so it has to be valid SQL on its own and may set several
    // columns.
    const char* local;  // SET list of the company row
    const char* retorno;
    const char* depois;
    bool enviado;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Scanntech : public ScanntechTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(Scanntech, AlignsWhatDiffers) {
    conn_.exec(std::string("update empresa set ") + GetParam().local);

    atualizar(GetParam().retorno);

    EXPECT_EQ(empresa(), GetParam().depois);
    // The prepared local row mostly has a last send, so a count of 0 shows that the step chose not
    // to send it.
    EXPECT_EQ(standin_.count("POST", kEnvio), GetParam().enviado ? 1u : 0u);
    EXPECT_EQ(contaLog("erro SCANNTECH"), 0u);
    // Logged once even when the reply has no SCANNTECH member and nothing is done.
    EXPECT_EQ(contaLog("Atualizando SCANNTECH "), 1u);
}

// Unit zero stops both directions, while company zero stops only the settings: the local last send
// of 10:00:00 still goes up against the cloud's 22:30:05, although it is the older one. In
// TimesEqualToTheSecond both local times are 0.4 s ahead of the cloud's, which counts as equal, so
// nothing is sent and the row keeps 14:30:00.4. A null local last send gives nothing to send,
// whatever settings were written.
INSTANTIATE_TEST_SUITE_P(
    Casos, Scanntech,
    ::testing::Values(
        Caso{"NoMember", "scn_ts_ultimo_envio = '2026-03-01 10:00:00'",
             R"({"unn_cd_unidade_negocio":1})", "-|-|-", false},
        Caso{"UnitZero", "scn_ts_ultimo_envio = '2026-03-01 10:00:00'",
             R"({"SCANNTECH":{"scn_cd_unidade_negocio":0,"scn_cd_id_empresa":5,)"
             R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00"}})",
             "-|-|-", false},
        Caso{"CloudCompanyZeroStillSendsAnOlderLastSend",
             "scn_ts_ultimo_envio = '2026-03-01 10:00:00'",
             R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":0,)"
             R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00",)"
             R"("scn_ts_ultimo_envio":"01/03/2026 22:30:05"}})",
             "-|-|-", true},
        Caso{"TimesEqualToTheSecond",
             "scn_cd_id_empresa = 5, scn_cd_id_filial = 6, scn_tm_hora_envio = '14:30:00.400', "
             "scn_ts_ultimo_envio = '2026-03-01 22:30:05.400'",
             R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":5,)"
             R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"14:30:00",)"
             R"("scn_ts_ultimo_envio":"01/03/2026 22:30:05"}})",
             "5|6|14:30:00.4", false},
        Caso{"NewSettingsAndNoLocalLastSend", "scn_cd_id_empresa = 5",
             R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":5,)"
             R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00"}})",
             "5|6|22:30:00", false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ScanntechTest, TheSendTimeIsWrittenWithTodaysDateAndTheLastSendGoesUpAsTheSettings) {
    conn_.exec("update empresa set scn_ts_ultimo_envio = '2026-03-02 08:15:00'");

    atualizar(R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":5,)"
              R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00",)"
              R"("scn_ts_ultimo_envio":"01/03/2026 22:30:05"}})");

    // The column gives back only the time of day, so the date can be seen only in the logged
    // statement. It is the day of the fixed clock, not the day of the last send.
    EXPECT_EQ(contaLog("'2026/12/15 22:30:00'"), 1u);
    const auto envios = standin_.received("POST", kEnvio);
    ASSERT_EQ(envios.size(), 1u);
    // The body writes each slash as \/, and the raw string keeps that backslash. A search is used
    // because the body holds other members as well.
    EXPECT_NE(envios[0].body.find(R"("SCN_TS_ULTIMO_ENVIO":"02\/03\/2026 08:15:00")"),
              std::string::npos)
        << envios[0].body;
    // The row had no company id before this run, so the 5 shows that the settings were stored
    // before the packet was built.
    EXPECT_NE(envios[0].body.find(R"("SCN_CD_ID_EMPRESA":5)"), std::string::npos);
    // The text has to match the logged line letter for letter.
    EXPECT_EQ(contaLog("scn_ts_ultimo_envio scanntech atualizadoa"), 1u);
}

// A value the company row refuses is a downloaded record the site cannot store: left out, one
// line and one report, and the step goes on to the send.
TEST_F(ScanntechTest, ACompanyUpdateTheRowRefusesIsLeftOutAndTheLastSendStillGoesUp) {
    // The stored null passes the check, so the constraint can be added. The 500 in the reply then
    // breaks it, and its name is what the test looks for in the log.
    conn_.exec("alter table empresa add constraint scn_teste check (scn_cd_id_empresa < 100)");
    conn_.exec("update empresa set scn_ts_ultimo_envio = '2026-03-02 08:15:00'");

    // This reply has no last send, which counts as different from the stored one, so there is
    // something to send after the refusal.
    atualizar(R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":500,)"
              R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00"}})");

    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(contaLog("\"scn_teste\""), 1u);
    EXPECT_EQ(contaLog("erro SCANNTECH-1: "), 0u);
    // The branch and the send time were acceptable but stay null too: the company's settings are
    // written together or not at all.
    EXPECT_EQ(empresa(), "-|-|-");
    EXPECT_EQ(standin_.count("POST", kEnvio), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    // A failed statement makes PostgreSQL reject all that follows in the same transaction, so none
    // may be left open.
    EXPECT_FALSE(h_.dmp.Conect.inTransaction());
}

// Any other failure of the update is the step's own to log, as before, and nothing reported.
TEST_F(ScanntechTest, AFailingCompanyUpdateIsLoggedAndTheLastSendStillGoesUp) {
    // The trigger raises XX000, which is not a constraint violation, so the error takes the other
    // path. It fires only for company 500, so the update that prepares the last send below still
    // passes.
    conn_.exec(
        "create function scn_falha() returns trigger language plpgsql as $$ begin"
        " raise exception 'falha do teste' using errcode = 'XX000'; end $$;"
        "create trigger scn_falha before update on empresa for each row"
        " when (new.scn_cd_id_empresa = 500) execute function scn_falha()");
    conn_.exec("update empresa set scn_ts_ultimo_envio = '2026-03-02 08:15:00'");

    atualizar(R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":500,)"
              R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00"}})");

    // The counterpart of the test above: here the step's own error line appears, with no refusal
    // and no report, and the send still happens.
    EXPECT_EQ(contaLog("erro SCANNTECH-1: "), 1u);
    EXPECT_EQ(recusasLogadas(), 0u);
    EXPECT_EQ(empresa(), "-|-|-");
    EXPECT_EQ(standin_.count("POST", kEnvio), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

// A refused last send is reported once and waits for the next login, where the two times still
// differ; the settings written down stay.
TEST_F(ScanntechTest, ARefusedLastSendWaitsForTheNextLoginAndTheSettingsStay) {
    conn_.exec("update empresa set scn_ts_ultimo_envio = '2026-03-02 08:15:00'");
    // The replies are used in order: the first send is refused, the second accepted.
    standin_.routine(
        "TALVERY_PDV", "INCLUIR_ALTERAR_SCANNTECH",
        std::vector<standin::Reply>{standin::Reply::json(R"({"RET":1,"DET":"recusado"})"),
                                    standin::Reply::json(R"({"RET":0,"OBJ":{}})")});
    const std::string retorno = R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":5,)"
                                R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00",)"
                                R"("scn_ts_ultimo_envio":"01/03/2026 22:30:05"}})";

    atualizar(retorno);

    // The settings come from the cloud and do not depend on the send, so its refusal does not undo
    // them.
    EXPECT_EQ(empresa(), "5|6|22:30:00");
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("scn_ts_ultimo_envio scanntech atualizadoa"), 0u);
    EXPECT_EQ(contaLog("erro SCANNTECH"), 0u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith.has_value());

    // The same reply again: the settings are equal by now, but the last send still differs from
    // the cloud's, and that alone causes the second request.
    atualizar(retorno);
    EXPECT_EQ(standin_.count("POST", kEnvio), 2u);
    EXPECT_EQ(contaLog("scn_ts_ultimo_envio scanntech atualizadoa"), 1u);
}

// The site records a new last send while the cloud holds its answer: nothing is written either
// way, and the next login sends the new time, once the cloud's copy differs from it.
TEST_F(ScanntechTest, ALastSendChangedOnItsWayGoesUpAtTheNextLoginAsItNowStands) {
    conn_.exec("update empresa set scn_ts_ultimo_envio = '2026-03-02 08:15:00'");
    // Lets the change happen only once, ahead of the first reply. The hook runs again for the
    // second send and must then leave the row alone.
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const standin::Reply&) {
        if (mudou) return;
        mudou = true;
        // A connection of its own commits the change outside the step's connection, so the step
        // meets a row that changed after it was read.
        db::Connection outra(params_);
        outra.exec("update empresa set scn_ts_ultimo_envio = '2026-03-03 09:00:00'");
    });
    // In this second login the cloud already holds the time sent first, 02/03 08:15:00. The row
    // now has 03/03 09:00:00, so the two differ again.
    const std::string retorno = R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":5,)"
                                R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00",)"
                                R"("scn_ts_ultimo_envio":"02/03/2026 08:15:00"}})";

    atualizar(R"({"SCANNTECH":{"scn_cd_unidade_negocio":1,"scn_cd_id_empresa":5,)"
              R"("scn_cd_id_filial":6,"scn_tm_hora_envio":"22:30:00",)"
              R"("scn_ts_ultimo_envio":"01/03/2026 22:30:05"}})");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    atualizar(retorno);

    const auto envios = standin_.received("POST", kEnvio);
    ASSERT_EQ(envios.size(), 2u);
    // Shows that the row is read afresh for the second packet and the first one is not repeated.
    EXPECT_NE(envios[1].body.find(R"("SCN_TS_ULTIMO_ENVIO":"03\/03\/2026 09:00:00")"),
              std::string::npos)
        << envios[1].body;
}

TEST(CodigoTicketlogTest, TranslatesByThePartnersTable) {
    // The steps are uneven, 4 to 6 but 9 to 17, so this is a lookup and not an offset. The last
    // code translated here is 17, to 25; 18 and 30 come back unchanged, and -1 gives 0.
    const std::pair<int, int> casos[] = {{0, 1},   {4, 6},   {9, 17}, {17, 25},
                                         {18, 18}, {30, 30}, {-1, 0}};
    for (const auto& [nuvem, guardado] : casos)
        EXPECT_EQ(CodigoTicketlog(nuvem), guardado) << nuvem;
}

class TicketlogTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        // Three starting states: product 1 has no code, product 2 already has the code its entry
        // translates to, and product 3 has one that must survive. Product 4 is in the reply but
        // gets no row.
        conn_.exec(
            "insert into produto_integracao (pin_cd_produto, pin_vl_preco_postoaki, "
            "pin_cd_codigo_ticketlog) values (1, 0, null), (2, 0, 6), (3, 0, 30)");
    }
    // After translation the entries are 25, 6, 0 and 1 for products 1 to 4. Product 3's -1 becomes
    // 0, and the stored 30 is not overwritten with it.
    void atualizar() {
        AtualizarCodigoTickeLog(h_.dmp)(
            R"({"unn_cd_unidade_negocio":1,"TICKETLOG_PRODUTO":[)"
            R"({"tlp_cd_ticketlog_produto":1,"tlp_cd_codigo_ticketlog":17,"pro_cd_produto":1},)"
            R"({"tlp_cd_ticketlog_produto":2,"tlp_cd_codigo_ticketlog":4,"pro_cd_produto":2},)"
            R"({"tlp_cd_ticketlog_produto":3,"tlp_cd_codigo_ticketlog":-1,"pro_cd_produto":3},)"
            R"({"tlp_cd_ticketlog_produto":4,"tlp_cd_codigo_ticketlog":0,"pro_cd_produto":4}]})");
    }
    // Ordered by product, with a dash for a null code, so a product that was left out reads 1=-.
    std::string codigos() {
        return valor(
            "select string_agg(pin_cd_produto || '=' || coalesce("
            "pin_cd_codigo_ticketlog::text, '-'), ',' order by pin_cd_produto) from "
            "produto_integracao");
    }
};

TEST_F(TicketlogTest, WritesOnlyDifferingCodesOfStoredProducts) {
    atualizar();

    EXPECT_EQ(codigos(), "1=25,2=6,3=30");
    // The equal code and the product without a row run no statement.
    EXPECT_EQ(contaLog("update produto_integracao"), 1u);
    EXPECT_EQ(contaLog("Atualizando TICKETLOG_PRODUTO "), 1u);
    EXPECT_EQ(contaLog("erro AtualizarCodigoTickeLog"), 0u);
}

// A code the row refuses leaves that product out, one line and one report; the next product
// is still written.
TEST_F(TicketlogTest, AProductTheRowRefusesIsLeftOutAndTheListGoesOn) {
    // Product 2 must differ from its translated 6, or it would need no update and could not show
    // that the list went on after product 1.
    conn_.exec(
        "update produto_integracao set pin_cd_codigo_ticketlog = 1 where pin_cd_produto = 2");
    // Rejects only the 25 meant for product 1. The stored null, 1 and 30 satisfy it, so the
    // constraint can be added.
    conn_.exec(
        "alter table produto_integracao add constraint tlp_teste check "
        "(pin_cd_codigo_ticketlog <> 25)");

    atualizar();

    EXPECT_EQ(codigos(), "1=-,2=6,3=30");
    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(contaLog("Tabela: produto_integracao chave: 1"), 1u);
    EXPECT_EQ(contaLog("erro AtualizarCodigoTickeLog: "), 0u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// Any other failure ends the list and is logged, as the step always did.
TEST_F(TicketlogTest, AnyOtherErrorEndsTheListAndIsLogged) {
    // The same preparation as in the test above, so the two differ only in the kind of error
    // product 1 meets.
    conn_.exec(
        "update produto_integracao set pin_cd_codigo_ticketlog = 1 where pin_cd_produto = 2");
    conn_.exec(
        "create function tlp_falha() returns trigger language plpgsql as $$ begin"
        " raise exception 'falha do teste' using errcode = 'XX000'; end $$;"
        "create trigger tlp_falha before update on produto_integracao for each row"
        " when (new.pin_cd_codigo_ticketlog = 25) execute function tlp_falha()");

    atualizar();

    // Product 2 still has 1 instead of 6: the entries after the failing one were not reached.
    EXPECT_EQ(codigos(), "1=-,2=1,3=30");
    EXPECT_EQ(contaLog("erro AtualizarCodigoTickeLog: "), 1u);
    // The error is logged by the step itself, so neither a refusal line nor an error report goes
    // with it.
    EXPECT_EQ(recusasLogadas(), 0u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
