// The scheduled price changes against PostgreSQL and the stand-in: the site's groups going up
// and taking the cloud's identifier only once accepted, the confirmation of carried-out
// changes, the download with its kind and shift conversions, the two removal rules (never after
// a download the cloud did not accept), and a change's shift kept through the round trip.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/prices/enviar_troca_de_precos.hpp"
#include "sync/prices/inlcuir_altera_preco.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

constexpr const char* kEnvio = "ALTERA_PRECO/INCLUIR";
constexpr const char* kConfirmacao = "TALVERY_PDV/ATUALIZA_ALTERA_PRECO";
constexpr double kAgora = 46122.5;  // 10/04/2026 12:00

class AlteraPrecoTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec(
            "insert into produtos (idt, codpro, valvenda, nompro) values"
            " (17, '00017', 5, 'GASOLINA'), (18, '00018', 6, 'ETANOL')");
    }
    void TearDown() override {
        // What the steps logged, to tell a failure's cause.
        if (HasFailure()) {
            for (const auto& m : mensagens()) std::cerr << m.substr(0, 400) << "\n";
        }
        StepTest::TearDown();
    }
    // One row of preco_programado; the arguments are SQL.
    void programado(const std::string& codpro, const std::string& tipo, const std::string& turno,
                    const std::string& idt = "null", const std::string& situ = "'N'",
                    const std::string& vintoraweb = "'N'") {
        conn_.exec(
            "insert into preco_programado (data_prevista, hora_prevista, codpro,"
            " preco_previsto, tipo_previsao, turno, situ, idt, vintoraweb, autorizada)"
            " values ('2026-04-11', '08:30:00', " +
            codpro + ", 5.5, " + tipo + ", " + turno + ", " + situ + ", " + idt + ", " +
            vintoraweb + ", 'S')");
    }
    void enviar() {
        EnviarTrocaDePrecos(h_.dmp, [] { return kAgora; })();
    }
    void baixar() { InlcuirAlteraPreco(h_.dmp, web_.jcdsAlteraPreco)(); }
    // The cloud's schedule: the rows given, as the download lists them.
    void agenda(const std::string& linhas) {
        standin_.routine("TALVERY_PDV", "ALTERA_PRECO_CONSULTAR",
                         Reply::json(R"({"RET":0,"OBJ":[)" + linhas + "]}"));
    }
    std::string linhas(const std::string& colunas) {
        return valor("select coalesce(string_agg(" + colunas +
                     ", ' ' order by controle), '-') from preco_programado");
    }

    service::Tdm_web web_{&h_.dmp.JsonConnection1,
                          [this](const std::string& t) { h_.dmp.logErroRetorno(t); }};
};

// One row of the cloud's schedule.
std::string alteracao(int id, int produto, const std::string& tipo, int turno, double preco = 5.9) {
    return R"({"alp_cd_altera_preco":)" + std::to_string(id) + R"(,"app_cd_produto":)" +
           std::to_string(produto) + R"(,"app_vl_preco":)" + std::to_string(preco) +
           R"(,"alp_fl_tipo_alteracao":")" + tipo + R"(","alp_cd_turno":)" + std::to_string(turno) +
           R"(,"alp_dt_alteracao":"2026-04-12","alp_tm_alteracao":"07:00:00",)"
           R"("alp_bl_confirmacao_pdv":true,"app_vl_tabela_preco":6.1,)"
           R"("app_vl_tabela_preco_anterior":6,"app_vl_preco_venda_c":6.2,)"
           R"("app_vl_preco_venda_anterior_c":6.05,"alp_fl_tipo_produto":"C"})";
}

// ---- upload ----

struct EnvioCase {
    const char* nome;
    const char* tipo;   // tipo_previsao, SQL
    const char* turno;  // turno, SQL
    const char* tipoEnviado;
    const char* turnoEnviado;  // "-" when the header carries none
};

class ScheduleUpload : public AlteraPrecoTest, public ::testing::WithParamInterface<EnvioCase> {};

TEST_P(ScheduleUpload, SendsTheGroupAsOneArrayAndStoresTheCloudsIdentifier) {
    programado("'00017'", GetParam().tipo, GetParam().turno);
    programado("'00018'", GetParam().tipo, GetParam().turno);
    enviar();

    const auto pedidos = standin_.received("POST", kEnvio);
    ASSERT_EQ(pedidos.size(), 1u);
    const json::Value corpo = json::parse(pedidos[0].body);
    ASSERT_EQ(corpo.size(), 3u);
    const json::Value& h = corpo.at(0);
    EXPECT_EQ(h.find("ALP_FL_TIPO_ALTERACAO")->text(), GetParam().tipoEnviado);
    EXPECT_EQ(h.find("ALP_FL_TIPO_PRODUTO")->text(), "C");
    EXPECT_EQ(h.find("ALP_FL_REALIZADO")->text(), "N");
    EXPECT_TRUE(h.has("ALP_TS_EVENTO"));
    EXPECT_TRUE(h.has("ALP_DT_ALTERACAO"));
    EXPECT_EQ(h.has("ALP_CD_TURNO") ? h.find("ALP_CD_TURNO")->text() : "-",
              GetParam().turnoEnviado);
    EXPECT_EQ(corpo.at(1).find("APP_CD_PRODUTO")->text(), "17");
    EXPECT_EQ(corpo.at(1).find("APP_VL_PRECO_ANTERIOR")->text(), "5");
    EXPECT_EQ(corpo.at(1).find("APP_VL_PRECO")->text(), "5.5");
    EXPECT_EQ(corpo.at(2).find("APP_CD_PRODUTO")->text(), "18");
    // The stand-in gives the change identifier 1.
    EXPECT_EQ(linhas("codpro || '=' || idt"), "00017=1 00018=1");
    EXPECT_EQ(contaLog("Enviar Troca De Precos"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ScheduleUpload,
    ::testing::Values(EnvioCase{"ScheduledKindAndShiftFour", "'A'", "'4º TURNO'", "P", "4"},
                      EnvioCase{"ShiftFiveGoesAsSix", "'T'", "'5º TURNO'", "T", "6"},
                      EnvioCase{"ShiftSixGoesAsSeven", "'U'", "'6º TURNO'", "U", "7"},
                      EnvioCase{"NoShift", "'T'", "null", "T", "-"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A row whose price the site changes while its group is on its way keeps the cloud's
// identifier all the same (the cloud holds the change from then on; registered again it would
// hold it twice), logged; a row added to the group on its way was not in the packet: it takes
// none and goes up next, alone.
TEST_F(AlteraPrecoTest, ARowChangedOnItsWayKeepsTheCloudsIdentifierAndOneAddedGoesUpNext) {
    programado("'00017'", "'A'", "null");
    programado("'00018'", "'A'", "null");
    int pedidos = 0;
    standin_.routine("ALTERA_PRECO", "INCLUIR", [&](const standin::ReceivedRequest&) {
        if (pedidos++ == 0) {
            conn_.exec("update preco_programado set preco_previsto = 5.75 where codpro = '00018'");
            programado("'00017'", "'A'", "null");
        }
        return Reply::json(R"({"RET":0,"OBJ":{"alp_cd_altera_preco":)" + std::to_string(pedidos) +
                           "}}");
    });
    enviar();
    EXPECT_EQ(linhas("codpro || '=' || preco_previsto || '=' || coalesce(idt::text, '-')"),
              "00017=5.500=1 00018=5.750=1 00017=5.500=-");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente"), 1u);

    enviar();
    enviar();
    const auto recebidos = standin_.received("POST", kEnvio);
    ASSERT_EQ(recebidos.size(), 2u);
    const json::Value primeiro = json::parse(recebidos[0].body);
    ASSERT_EQ(primeiro.size(), 3u);
    EXPECT_EQ(primeiro.at(2).find("APP_CD_PRODUTO")->text(), "18");
    EXPECT_EQ(primeiro.at(2).find("APP_VL_PRECO")->text(), "5.5");
    const json::Value segundo = json::parse(recebidos[1].body);
    ASSERT_EQ(segundo.size(), 2u);
    EXPECT_EQ(segundo.at(1).find("APP_CD_PRODUTO")->text(), "17");
    EXPECT_EQ(linhas("codpro || '=' || coalesce(idt::text, '-')"), "00017=1 00018=1 00017=2");
}

TEST_F(AlteraPrecoTest, GroupsAreSentApartAndNothingGoesWithoutAKnownProductOrWithAnEmptyShift) {
    programado("'00017'", "'A'", "null");
    programado("'00099'", "'T'", "null");  // no such product
    programado("'00018'", "'A'", "''");    // an empty shift is matched as null: no rows
    programado("'00018'", "'U'", "'1º TURNO'");
    enviar();
    EXPECT_EQ(standin_.count("POST", kEnvio), 2u);
    EXPECT_EQ(linhas("codpro || '=' || coalesce(idt::text, '-')"),
              "00017=1 00099=- 00018=- 00018=2");
}

struct FalhaCase {
    const char* nome;
    Reply resposta;
};

class UploadNotAccepted : public AlteraPrecoTest,
                          public ::testing::WithParamInterface<FalhaCase> {};

TEST_P(UploadNotAccepted, LeavesTheGroupForTheNextCycle) {
    programado("'00017'", "'A'", "null");
    standin_.routine("ALTERA_PRECO", "INCLUIR", GetParam().resposta);
    try {
        enviar();
    } catch (...) {
        // A refusal or failure the error log took, or a transport error for the cycle.
    }
    EXPECT_GE(standin_.count("POST", kEnvio), 1u);
    EXPECT_EQ(linhas("coalesce(idt::text, '-')"), "-");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, UploadNotAccepted,
    ::testing::Values(
        FalhaCase{"NoPositiveIdentifier",
                  Reply::json(R"({"RET":0,"OBJ":{"alp_cd_altera_preco":0}})")},
        FalhaCase{"Refused", Reply::json(R"({"RET":2,"OBJ":{"alp_cd_altera_preco":9}})")},
        FalhaCase{"ServerError", Reply::text("erro", 500)},
        FalhaCase{"ConnectionClosed", Reply::json("").failing(Fault::CloseWithoutReply)},
        FalhaCase{
            "NotJson",
            Reply::json(R"({"RET":0,"OBJ":{"alp_cd_altera_preco":9}})").failing(Fault::NotJson)}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- confirmation ----

TEST_F(AlteraPrecoTest, ConfirmsTheCarriedOutChangesInOnePacket) {
    programado("'00017'", "'A'", "null", "15", "'S'");
    programado("'00018'", "'A'", "null", "15", "'S'");
    programado("'00017'", "'A'", "null", "12", "'S'");
    programado("'00017'", "'A'", "null", "20", "'S'", "'S'");  // confirmed before
    programado("'00017'", "'A'", "null", "21", "'N'");         // not carried out
    agenda(alteracao(21, 17, "P", 0));
    baixar();
    const auto pedidos = standin_.received("POST", kConfirmacao);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"ALTERACAO":"12,15"})");
    EXPECT_EQ(linhas("idt || vintoraweb"), "15S 15S 12S 20S 21N");
    EXPECT_EQ(contaLog("InlcuirAlteraPreco"), 1u);
    EXPECT_EQ(contaLog("Fim Altera Preco"), 1u);
}

// A change the till takes back (no longer carried out) while the confirmation is on its way is
// not confirmed with the others: the cloud was told of it as carried out, which it now is not.
TEST_F(AlteraPrecoTest, AChangeTakenBackOnItsWayIsNotConfirmed) {
    programado("'00017'", "'A'", "null", "12", "'S'");
    programado("'00018'", "'A'", "null", "15", "'S'");
    standin_.routine("TALVERY_PDV", "ATUALIZA_ALTERA_PRECO", [&](const standin::ReceivedRequest&) {
        conn_.exec("update preco_programado set situ = 'N' where idt = 15");
        return Reply::json(R"({"RET":0})");
    });
    baixar();
    const auto pedidos = standin_.received("POST", kConfirmacao);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].body, R"({"ALTERACAO":"12,15"})");
    // The one taken back went unconfirmed (the download's clean-up then removes it as any
    // unconfirmed row the cloud no longer lists).
    EXPECT_EQ(valor("select idt || situ || vintoraweb from preco_programado where idt = 12"),
              "12SS");
    EXPECT_EQ(valor("select count(*) from preco_programado where idt = 15 and vintoraweb = 'S'"),
              "0");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente"), 1u);
}

class ConfirmationNotAccepted : public AlteraPrecoTest,
                                public ::testing::WithParamInterface<FalhaCase> {};

TEST_P(ConfirmationNotAccepted, LeavesTheRowsUnconfirmedAndStillLogsTheEnd) {
    programado("'00017'", "'A'", "null", "12", "'S'");
    standin_.routine("TALVERY_PDV", "ATUALIZA_ALTERA_PRECO", GetParam().resposta);
    try {
        baixar();
    } catch (const service::ProcessEnded&) {
        // The failure reached the error log, which ends the process.
    }
    EXPECT_EQ(linhas("vintoraweb"), "N");
    EXPECT_EQ(contaLog("Fim Altera Preco"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Casos, ConfirmationNotAccepted,
                         ::testing::Values(FalhaCase{"Refused", Reply::json(R"({"RET":2})")},
                                           FalhaCase{"ServerError", Reply::text("erro", 500)},
                                           FalhaCase{
                                               "ConnectionClosed",
                                               Reply::json("").failing(Fault::CloseWithoutReply)}),
                         [](const auto& info) { return std::string(info.param.nome); });

// ---- download ----

struct BaixaCase {
    const char* nome;
    const char* tipo;      // the cloud's kind
    int turno;             // the cloud's shift
    const char* esperado;  // tipo_previsao|turno of the new row
};

class ScheduleDownload : public AlteraPrecoTest, public ::testing::WithParamInterface<BaixaCase> {};

TEST_P(ScheduleDownload, ConvertsTheKindAndTheShiftOfANewRow) {
    agenda(alteracao(40, 17, GetParam().tipo, GetParam().turno));
    baixar();
    EXPECT_EQ(linhas("coalesce(tipo_previsao, '-') || '|' || coalesce(turno, '-')"),
              GetParam().esperado);
    EXPECT_EQ(linhas("idt || codpro || situ || vintoraweb || autorizada || alp_fl_confirmacao_pdv"
                     " || tipo_produto || ' ' || data_prevista || ' ' || hora_prevista || ' ' ||"
                     " preco_previsto || ' ' || app_vl_tabela_preco || ' ' ||"
                     " app_vl_preco_venda_anterior_c"),
              "4000017NNNSC 2026-04-12 07:00:00 5.900 6.100 6.050");
    EXPECT_EQ(contaLog("AlteraPreco: "), 1u);
    EXPECT_EQ(relatosDeErro(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Casos, ScheduleDownload,
                         ::testing::Values(BaixaCase{"ShiftSixBecomesFive", "P", 6, "A|5º TURNO"},
                                           BaixaCase{"ShiftFiveStaysFive", "T", 5, "T|5º TURNO"},
                                           BaixaCase{"ShiftFourStaysFour", "U", 4, "U|4º TURNO"},
                                           BaixaCase{"ShiftZeroAndAnUnknownKindSetNothing", "X", 0,
                                                     "-|-"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AlteraPrecoTest, AStoredChangeIsUpdatedInPlaceAndAnUnknownProductGetsAnEmptyCode) {
    programado("'00017'", "'T'", "'2º TURNO'", "40", "'S'", "'S'");
    const std::string controle = valor("select controle from preco_programado");
    agenda(alteracao(40, 17, "Z", 0, 7.25) + "," + alteracao(40, 99, "T", 3));
    baixar();
    baixar();  // the row without a product is found again, not stored twice
    EXPECT_EQ(valor("select controle || situ || vintoraweb || autorizada || tipo_previsao || turno"
                    " || preco_previsto from preco_programado where codpro = '00017'"),
              controle + "SSST2º TURNO7.250");
    // The empty code is stored as every empty text is, as null.
    EXPECT_EQ(valor("select string_agg('[' || coalesce(codpro, '') || ']' || idt, ' ') from"
                    " preco_programado where controle <> " +
                    controle),
              "[]40");
}

// A change carried out here whose confirmation was refused is the site's: the cloud's version of
// it (another price) is not written over it, and the confirmation goes up with the next run.
TEST_F(AlteraPrecoTest, ACarriedOutChangeWaitingForItsConfirmationIsNotWrittenOver) {
    programado("'00017'", "'A'", "null", "45", "'S'");
    const std::string antes =
        linhas("idt || situ || vintoraweb || preco_previsto || data_prevista");
    agenda(alteracao(45, 17, "P", 0, 7.25));
    standin_.routine("TALVERY_PDV", "ATUALIZA_ALTERA_PRECO",
                     std::vector<Reply>{Reply::json(R"({"RET":2})"), Reply::json(R"({"RET":0})")});
    baixar();
    EXPECT_EQ(linhas("idt || situ || vintoraweb || preco_previsto || data_prevista"), antes);
    EXPECT_EQ(antes, "45SN5.5002026-04-11");
    EXPECT_EQ(contaLog("Registro do site mantido: ainda não aceito pela nuvem. Tabela: "
                       "preco_programado"),
              1u);
    baixar();
    const auto confirmacoes = standin_.received("POST", kConfirmacao);
    ASSERT_EQ(confirmacoes.size(), 2u);
    EXPECT_EQ(confirmacoes[1].body, R"({"ALTERACAO":"45"})");
}

// ---- removal ----

struct RemocaoCase {
    const char* nome;
    Reply resposta;
    const char* restam;  // idt || situ || vintoraweb of the rows left
};

class ScheduleRemoval : public AlteraPrecoTest,
                        public ::testing::WithParamInterface<RemocaoCase> {};

TEST_P(ScheduleRemoval, RemovesOnlyAfterAnAcceptedDownload) {
    programado("'00017'", "'A'", "null", "40");                // pending, listed
    programado("'00017'", "'A'", "null", "41");                // pending, withdrawn
    programado("'00018'", "'A'", "null", "42", "'S'", "'S'");  // carried out and confirmed
    programado("'00018'", "'A'", "null", "44", "'S'");         // carried out, not confirmed
    programado("'00017'", "'A'", "null", "null");              // the site's own, not sent
    standin_.routine("TALVERY_PDV", "ALTERA_PRECO_CONSULTAR", GetParam().resposta);
    // Keeps the carried-out rows out of the confirmation.
    standin_.routine("TALVERY_PDV", "ATUALIZA_ALTERA_PRECO", Reply::json(R"({"RET":2})"));
    try {
        baixar();
    } catch (const service::ProcessEnded&) {
        // A failed download reached the error log.
    }
    EXPECT_EQ(linhas("coalesce(idt::text, '-') || situ || vintoraweb"), GetParam().restam);
    EXPECT_EQ(contaLog("Fim Altera Preco"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ScheduleRemoval,
    ::testing::Values(
        RemocaoCase{"AbsentFromTheList",
                    Reply::json(R"({"RET":0,"OBJ":[)" + alteracao(40, 17, "P", 0) + "]}"),
                    "40NN 42SS 44SN -NN"},
        // An empty schedule takes every unconfirmed downloaded row the site has not carried
        // out; one carried out waits for its confirmation.
        RemocaoCase{"EmptyList", Reply::json(R"({"RET":0,"OBJ":[]})"), "42SS 44SN -NN"},
        RemocaoCase{"Refused", Reply::json(R"({"RET":2,"OBJ":[]})"), "40NN 41NN 42SS 44SN -NN"},
        RemocaoCase{"ServerError", Reply::text("erro", 500), "40NN 41NN 42SS 44SN -NN"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AlteraPrecoTest, AnEmptyListRemovesNothingWithoutAPendingUnconfirmedRow) {
    programado("'00017'", "'A'", "null", "43", "'S'");  // carried out, not yet confirmed
    standin_.routine("TALVERY_PDV", "ATUALIZA_ALTERA_PRECO", Reply::json(R"({"RET":2})"));
    baixar();
    EXPECT_EQ(linhas("idt || situ || vintoraweb"), "43SN");
}

// ---- round trip ----

TEST_F(AlteraPrecoTest, ShiftSixGoesUpAsSevenAndComesBackAsSixIntoTheSameRow) {
    programado("'00017'", "'A'", "'6º TURNO'");
    const std::string controle = valor("select controle from preco_programado");
    enviar();
    const json::Value corpo = json::parse(standin_.received("POST", kEnvio).at(0).body);
    const std::string turno = corpo.at(0).find("ALP_CD_TURNO")->text();
    EXPECT_EQ(turno, "7");
    agenda(alteracao(1, 17, "P", std::stoi(turno), 5.5));
    baixar();
    EXPECT_EQ(linhas("controle || ' ' || idt || ' ' || turno || ' ' || tipo_previsao"),
              controle + " 1 6º TURNO A");
}

}  // namespace
}  // namespace talvery::sync::test
