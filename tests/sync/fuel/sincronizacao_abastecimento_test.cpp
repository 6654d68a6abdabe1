// The fueling synchronisation against PostgreSQL and the stand-in: which rows go up under which
// function, what the cloud's answer does to them, and the two empty-table bootstraps.
#include "sync/fuel/sincronizacao_abastecimento.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// Runs the fueling synchronisation directly on the fixture's h_.dmp, without the cycle around it.
// Rows in abastecimentos and programmed replies go in first, then the step runs, and the tests
// read back the packets by route, the sent flags, the log and the error reports. The flag
// vintoraweb ties the runs together: an accepted upload turns it to 'S', and a later run passes
// over that row. Uploads come before the bootstraps, so a failure while sending keeps the step
// from asking the cloud for its lists.
constexpr const char* kIncluir = "TALVERY_PDV/INCLUIR_ABASTECIMENTO_PENDENTE";
constexpr const char* kExcluir = "TALVERY_PDV/EXCLUIR_ABASTECIMENTO_PENDENTE";
// The two bootstrap queries. Their request counts show whether the step asked the cloud for a list
// or left it alone.
constexpr const char* kConsultaAbastecimentos = "ABASTECIMENTO_PENDENTE/CONSULTAR";
constexpr const char* kConsultaDescontinuidades = "DESCONTINUIDADE_ENCERRANTE/CONSULTAR";
constexpr const char* kIncluirDescontinuidade = "TALVERY_PDV/INCLUIR_DESCONTINUIDADE_ENCERRANTE";

// Adds the fueling rows and the readers of flags and packets that the tests below share. The
// parameterised suites derive from it as well, so a change to the inserted row reaches them too.
class FuelStepTest : public StepTest {
  protected:
    // Inserts one fueling in the state given by its two flags, where a null pointer stands for SQL
    // null. The record text contains the code, as in "BICO02;1", so two fuelings never share it.
    // No nozzle, tank or product row is inserted beside it, which leaves those codes without an
    // identifier.
    void abastecimento(int controle, const char* imprimiu, const char* enviado) {
        conn_.exec(
            "insert into abastecimentos (controle, imprimiu, vintoraweb, bomba, tanque, codpro, "
            "litros, string_full, data, hora) values ($1, $2, $3, '02', '01', '00017', 30.5, $4, "
            "'2026-04-06', '08:30:00')",
            {db::Param(std::to_string(controle)), texto(imprimiu), texto(enviado),
             db::Param("BICO02;" + std::to_string(controle))});
    }
    std::string enviado(int controle) {
        return valor("select vintoraweb from abastecimentos where controle = " +
                     std::to_string(controle));
    }
    // Keeps null apart from a text value, because the tests treat a null flag and 'N' as two
    // separate starting states.
    static db::Param texto(const char* t) { return t ? db::Param(std::string(t)) : db::Param(); }
    // The codes of the fuelings the cloud received under `rota`, in order.
    std::vector<std::string> controles(const char* rota) {
        // Reads the code from each body as it was written, so the list shows order and repeats as
        // well as which rows went up. It expects ABT_CD_REFERENCIA in each packet on the route.
        std::vector<std::string> out;
        for (const auto& r : standin_.received("POST", rota)) {
            const auto pacote = json::parse(r.body);
            out.push_back(pacote.find("ABT_CD_REFERENCIA")->raw());
        }
        return out;
    }
    // Builds a new step object for each run, so what one run leaves for the next is not held in
    // that object.
    void sincroniza() { SincronizaAbastecimento(h_.dmp)(); }
};

// The pair of flags decides the route. With imprimiu null, 'N' or null in vintoraweb goes up as an
// inclusion (1, 2), while 'S' and 'F' stay put (3, 4). With imprimiu set, the row goes up as an
// exclusion when vintoraweb holds the same letter (6, 7, 8); fueling 5, 'F' beside null, is not
// sent.
TEST_F(FuelStepTest, EachStateGoesUpUnderItsFunctionAsTheWholeFueling) {
    abastecimento(1, nullptr, "N");
    abastecimento(2, nullptr, nullptr);
    abastecimento(3, nullptr, "S");
    abastecimento(4, nullptr, "F");
    abastecimento(5, "F", nullptr);
    abastecimento(6, "F", "F");
    abastecimento(7, "U", "U");
    abastecimento(8, "E", "E");

    sincroniza();

    EXPECT_EQ(controles(kIncluir), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(controles(kExcluir), (std::vector<std::string>{"6", "7", "8"}));
    std::vector<std::string> estados;
    for (const auto& r : standin_.received("POST", kExcluir)) {
        estados.push_back(json::parse(r.body).find("ABT_FL_IMPRIMIU")->text());
    }
    EXPECT_EQ(estados, (std::vector<std::string>{"F", "U", "E"}));
    for (const auto& r : standin_.received("POST", kIncluir)) {
        const auto pacote = json::parse(r.body);
        // Stops the test here if the member is absent, since the next line dereferences the
        // pointer.
        ASSERT_NE(pacote.find("ABT_BL_VIOLADO"), nullptr) << r.body;
        EXPECT_EQ(json::write(*pacote.find("ABT_BL_VIOLADO")), "false");
        // An identifier that found no row is left out of the packet and not sent as zero; the
        // nozzle still travels as its reference text '02'.
        for (const char* zero : {"ABT_CD_BICO", "ABT_CD_TANQUE", "ABT_CD_FUNCIONARIO",
                                 "ABT_CD_PRODUTO", "ABT_CD_PDV"}) {
            EXPECT_EQ(pacote.find(zero), nullptr) << zero << " in " << r.body;
        }
        EXPECT_EQ(pacote.find("BIC_DS_REFERENCIA")->text(), "02");
    }
    // Without coalesce, the null flag of fueling 5 would make its whole entry null, and string_agg
    // would skip the row silently.
    EXPECT_EQ(valor("select string_agg(controle || ':' || coalesce(vintoraweb, '-'), ',' order "
                    "by controle) from abastecimentos"),
              "1:S,2:S,3:S,4:F,5:-,6:S,7:S,8:S");
    EXPECT_EQ(standin_.count("POST", kConsultaAbastecimentos), 0u);
}

// The open-fueling upload under both its names: the same rows, the same packets, and only the
// accepted row marked.
struct EntradaEnvio {
    const char* nome;
    // Both names have the same signature, so one test body can run either through this pointer.
    void (*envia)(service::Tdmp&);
};

class OpenFuelingEntry : public FuelStepTest, public ::testing::WithParamInterface<EntradaEnvio> {};

// Fueling 4 has the flags 'F' and 'F', which the full synchronisation sends as an exclusion. These
// entries handle open fuelings alone, so it must stay 'F' with no exclusion request.
TEST_P(OpenFuelingEntry, SendsTheOpenFuelingsAndMarksOnlyTheAcceptedOne) {
    abastecimento(1, nullptr, "N");
    abastecimento(2, nullptr, nullptr);
    abastecimento(3, nullptr, "S");
    abastecimento(4, "F", "F");
    // Accepts the fueling 1 and refuses the other.
    standin_.routine("TALVERY_PDV", "INCLUIR_ABASTECIMENTO_PENDENTE",
                     [](const standin::ReceivedRequest& r) {
                         const bool um = json::parse(r.body).find("ABT_CD_REFERENCIA")->raw() == "1";
                         return Reply::json(um ? R"({"RET":0})" : R"({"RET":2})");
                     });

    GetParam().envia(h_.dmp);

    EXPECT_EQ(controles(kIncluir), (std::vector<std::string>{"1", "2"}));
    const auto pacote = json::parse(standin_.received("POST", kIncluir).front().body);
    EXPECT_EQ(pacote.find("BIC_DS_REFERENCIA")->text(), "02");
    EXPECT_EQ(pacote.find("ABT_DS_STRING_FULL")->text(), "BICO02;1");
    EXPECT_EQ(json::write(*pacote.find("ABT_BL_VIOLADO")), "false");
    // The refused fueling 2 keeps its null flag, shown as '-'; a refusal does not rewrite it to
    // 'N'.
    EXPECT_EQ(valor("select string_agg(controle || ':' || coalesce(vintoraweb, '-'), ',' order "
                    "by controle) from abastecimentos"),
              "1:S,2:-,3:S,4:F");
    EXPECT_EQ(standin_.count("POST", kExcluir), 0u);
    EXPECT_EQ(standin_.count("POST", kConsultaAbastecimentos), 0u);
    // The refused fueling waits alone, reported once.
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Entradas, OpenFuelingEntry,
    ::testing::Values(EntradaEnvio{"EnviarAbastecimentosPendentes", &EnviarAbastecimentosPendentes},
                      EntradaEnvio{"SinalizarAbastecimentosViolados",
                                   &SinalizarAbastecimentosViolados}),
    [](const auto& info) { return std::string(info.param.nome); });

// One reply to the first fueling and what it must leave behind. The second fueling is accepted in
// each case, which shows that the step went on.
struct CasoResposta {
    const char* nome;
    Reply resposta;
    const char* depois;  // flag of the first fueling afterwards
    std::size_t relatos;  // error reports: the cloud's refusal of a row is reported once
};

class OpenFuelingReply : public FuelStepTest, public ::testing::WithParamInterface<CasoResposta> {};

TEST_P(OpenFuelingReply, OnlyAnAcceptanceMarksItAndTheNextRowIsStillSent) {
    abastecimento(1, nullptr, "N");
    abastecimento(2, nullptr, "N");
    // The replies are used up in order, so the case's reply meets fueling 1 and the acceptance
    // meets fueling 2.
    standin_.routine("TALVERY_PDV", "INCLUIR_ABASTECIMENTO_PENDENTE",
                     std::vector<Reply>{GetParam().resposta, Reply::json(R"({"RET":0})")});

    sincroniza();

    EXPECT_EQ(enviado(1), GetParam().depois);
    EXPECT_EQ(enviado(2), "S");
    EXPECT_EQ(controles(kIncluir), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(relatosDeErro(), GetParam().relatos);
}

// A refusal and an unreadable answer both leave the flag at 'N', but the refusal alone produces an
// error report.
INSTANTIATE_TEST_SUITE_P(
    Respostas, OpenFuelingReply,
    ::testing::Values(CasoResposta{"Aceito", Reply::json(R"({"RET":0,"OBJ":{}})"), "S", 0},
                      CasoResposta{"Recusado", Reply::json(R"({"RET":2})"), "N", 1},
                      CasoResposta{"NaoJson", Reply::json("{}").failing(Fault::NotJson), "N", 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// A failure of the exchange itself, as opposed to an answer about one row. fimProcesso tells
// whether it surfaces as service::ProcessEnded or as another exception.
struct CasoFalha {
    const char* nome;
    Reply resposta;
    bool fimProcesso;
};

class OpenFuelingFailure : public FuelStepTest, public ::testing::WithParamInterface<CasoFalha> {};

// Unlike a refusal, such a failure leaves the step by an exception, so fueling 2 is not tried and
// both rows stay 'N' for a later run.
TEST_P(OpenFuelingFailure, LeavesItPendingAndEndsTheStep) {
    abastecimento(1, nullptr, "N");
    abastecimento(2, nullptr, "N");
    standin_.routine("TALVERY_PDV", "INCLUIR_ABASTECIMENTO_PENDENTE", GetParam().resposta);

    if (GetParam().fimProcesso) {
        EXPECT_THROW(sincroniza(), service::ProcessEnded);
        EXPECT_EQ(relatosDeErro(), 1u);
    } else {
        EXPECT_THROW(sincroniza(), std::exception);
    }

    EXPECT_EQ(enviado(1), "N");
    EXPECT_EQ(enviado(2), "N");
    // Checks the first and last request instead of the count, so repeated tries of fueling 1 are
    // allowed while a final request for fueling 2 is not.
    EXPECT_EQ(controles(kIncluir).front(), "1");
    EXPECT_EQ(controles(kIncluir).back(), "1");
    EXPECT_EQ(standin_.count("POST", kConsultaDescontinuidades), 0u);
}

// An HTTP 500 ends the process and is reported; a connection closed without a reply surfaces as an
// ordinary exception.
INSTANTIATE_TEST_SUITE_P(
    Falhas, OpenFuelingFailure,
    ::testing::Values(CasoFalha{"Erro500", Reply::text("falhou", 500), true},
                      CasoFalha{"ConexaoFechada", Reply::json("").failing(Fault::CloseWithoutReply),
                                false}),
    [](const auto& info) { return std::string(info.param.nome); });

// One row in each table is enough to keep both queries from going out. The fueling is 'S' in both
// flags, so it gives the uploads nothing to do either.
TEST_F(FuelStepTest, ALocalFuelingMeansTheCloudIsNotAsked) {
    abastecimento(1, "S", "S");
    conn_.exec("insert into descontinuidade_encerrante (id_descontinuidade) values (1)");

    sincroniza();

    EXPECT_EQ(standin_.count("POST", kConsultaAbastecimentos), 0u);
    EXPECT_EQ(standin_.count("POST", kConsultaDescontinuidades), 0u);
    EXPECT_EQ(contaLog("IncluiAbastecimentosInexistentes"), 1u);
}

// Record text "A" is listed twice, with tanks 01 and 03, and the first one wins: the table ends
// with A01 and B02. The logged number is 3 because it counts the listed fuelings before the repeat
// is dropped.
TEST_F(FuelStepTest, AnEmptyTableIsFilledOnceARecordTextAndStoredAsSent) {
    standin_.routine("ABASTECIMENTO_PENDENTE", "CONSULTAR",
                     Reply::json(R"({"RET":0,"OBJ":[)"
                                 R"({"ABT_DS_STRING_FULL":"A","TAN_DS_REFERENCIA":"01"},)"
                                 R"({"ABT_DS_STRING_FULL":"B","TAN_DS_REFERENCIA":"02"},)"
                                 R"({"ABT_DS_STRING_FULL":"A","TAN_DS_REFERENCIA":"03"}]})"));
    // The second discontinuity arrives flagged 'N' and is still stored as 'S': whatever the cloud
    // listed counts as sent.
    standin_.routine("DESCONTINUIDADE_ENCERRANTE", "CONSULTAR",
                     Reply::json(R"({"RET":0,"OBJ":[{"DEE_CD_REFERENCIA":4},)"
                                 R"({"DEE_CD_REFERENCIA":5,"DEE_FL_ENVIADO":"N"}]})"));

    sincroniza();

    EXPECT_EQ(valor("select string_agg(string_full || tanque || vintoraweb, ',' order by "
                    "string_full) from abastecimentos"),
              "A01S,B02S");
    EXPECT_EQ(contaLog("Numero de Abastecimentos pendentes:3"), 1u);
    EXPECT_EQ(valor("select string_agg(id_descontinuidade || dee_fl_enviado, ',' order by "
                    "id_descontinuidade) from descontinuidade_encerrante"),
              "4S,5S");
    // Stored as sent: nothing goes back up.
    EXPECT_EQ(standin_.count("POST", kIncluir), 0u);
}

TEST_F(FuelStepTest, AFuelingTheTableRefusesIsLeftOutAloneAndOfferedAgainUntilStored) {
    // A tank reference of 101 characters is more than the column takes, so the database refuses
    // fueling 2 while 1 and 3 fit.
    const std::string longo = std::string(101, '9');
    standin_.routine(
        "ABASTECIMENTO_PENDENTE", "CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"ABT_CD_REFERENCIA":1,"ABT_DS_STRING_FULL":"A"},)"
                    R"({"ABT_CD_REFERENCIA":2,"ABT_DS_STRING_FULL":"B","TAN_DS_REFERENCIA":")" +
                    longo + R"("},{"ABT_CD_REFERENCIA":3,"ABT_DS_STRING_FULL":"C"}]})"));

    EXPECT_NO_THROW(sincroniza());

    // The others stored as sent, the refused one left out alone; the step goes on.
    EXPECT_EQ(valor("select string_agg(string_full || vintoraweb, ',' order by string_full)"
                    " from abastecimentos"),
              "AS,CS");
    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(contaLog("Tabela: abastecimentos chave: 2"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith.has_value());
    // The discontinuity query still went out, so the refused row did not cut the step short.
    EXPECT_EQ(standin_.count("POST", kConsultaDescontinuidades), 1u);

    // The table has rows now; the refused fueling is still owed, and the next run asks again
    // and stores it alone once it fits, not the listed fuelings the site already holds again.
    standin_.routine(
        "ABASTECIMENTO_PENDENTE", "CONSULTAR",
        Reply::json(
            R"({"RET":0,"OBJ":[{"ABT_CD_REFERENCIA":1,"ABT_DS_STRING_FULL":"A2"},)"
            R"({"ABT_CD_REFERENCIA":2,"ABT_DS_STRING_FULL":"B","TAN_DS_REFERENCIA":"01"}]})"));
    // Fueling 1 now comes with the text "A2". It must not appear in the table, because this run
    // stores the owed fueling 2 and not whatever looks new by its record text.
    sincroniza();
    EXPECT_EQ(valor("select string_agg(string_full || '/' || coalesce(tanque, '-'), ','"
                    " order by string_full) from abastecimentos"),
              "A/-,B/01,C/-");
    EXPECT_EQ(standin_.count("POST", kConsultaAbastecimentos), 2u);
    EXPECT_EQ(relatosDeErro(), 1u);

    // Nothing owed any more: a table with rows is not asked for again.
    sincroniza();
    EXPECT_EQ(standin_.count("POST", kConsultaAbastecimentos), 2u);
}

TEST_F(FuelStepTest, ADiscontinuityTheTableRefusesIsLeftOutAloneAndReportedOnce) {
    // A local fueling keeps the fueling bootstrap quiet, so the refusals and reports counted here
    // belong to the discontinuities.
    abastecimento(1, "S", "S");
    standin_.routine("DESCONTINUIDADE_ENCERRANTE", "CONSULTAR",
                     Reply::json(R"({"RET":0,"OBJ":[{"DEE_CD_REFERENCIA":4},)"
                                 R"({"DEE_CD_REFERENCIA":5,"DEE_VL_SITUACAO":"XX"}]})"));

    EXPECT_NO_THROW(sincroniza());
    EXPECT_EQ(recusasLogadas(), 1u);
    EXPECT_EQ(contaLog("Tabela: descontinuidade_encerrante chave: 5"), 1u);

    EXPECT_EQ(valor("select string_agg(id_descontinuidade || dee_fl_enviado, ',')"
                    " from descontinuidade_encerrante"),
              "4S");
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith.has_value());

    // Offered again while refused: logged again, not reported again.
    sincroniza();
    // Discontinuity 4 is already in the table, yet the cloud is asked again because 5 was refused.
    // The log grows to two refusals while the error report stays at one.
    EXPECT_EQ(standin_.count("POST", kConsultaDescontinuidades), 2u);
    EXPECT_EQ(recusasLogadas(), 2u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// Both 'N' and null count as pending, and 3 is already sent. The refusal of 1 does not hold back
// 2, so the flags end as 'N', 'S' and 'S'.
TEST_F(FuelStepTest, PendingDiscontinuitiesGoUpOneByOneAndOnlyAcceptedOnesAreMarked) {
    conn_.exec(
        "insert into descontinuidade_encerrante (id_descontinuidade, numero_bico, "
        "dee_fl_enviado) values (1, '02', 'N'), (2, '03', null), (3, '04', 'S')");
    standin_.routine("TALVERY_PDV", "INCLUIR_DESCONTINUIDADE_ENCERRANTE",
                     std::vector<Reply>{Reply::json(R"({"RET":2})"), Reply::json(R"({"RET":0})")});

    // This upload is a step of its own and is called directly, without the fueling
    // synchronisation.
    SincronizaDescontinuidade(h_.dmp)();

    const auto recebidos = standin_.received("POST", kIncluirDescontinuidade);
    // Two requests must have arrived before the first is indexed, and a third would mean that the
    // row marked 'S' went up again.
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_EQ(json::parse(recebidos[0].body).find("DEE_DS_BICO_REFERENCIA")->text(), "02");
    EXPECT_EQ(valor("select string_agg(id_descontinuidade || coalesce(dee_fl_enviado, '-'), ',' "
                    "order by id_descontinuidade) from descontinuidade_encerrante"),
              "1N,2S,3S");
    EXPECT_EQ(contaLog("Sincroniza Descontinuidade"), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
