// The till registration against the site database and the stand-in: the packet, the shift
// numbers, the employee, a till listed twice, a listing that names no employee, a till changed
// on its way, a reply without identifier and a shift that is no number.
#include "sync/tills/get_turno.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/cloud_standin.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

Reply registrado(int idt) {
    return Reply::json(R"({"RET":0,"OBJ":{"CAI_CD_CAIXA":)" + std::to_string(idt) +
                       R"(,"CAI_CD_TURNO":1}})");
}

struct Turno {
    const char* nome;
    const char* texto;
    int numero;
};

class TurnoTest : public TillStepTest, public ::testing::WithParamInterface<Turno> {};

TEST_P(TurnoTest, RegistersTheTillUnderItsShiftNumberAndStoresTheIdentifier) {
    caixa(1, "01", "'" + std::string(GetParam().texto) + "'", "null", "'S'", "'700'",
          "'2025-05-23 06:00:00'", "'2025-05-23 14:00:00'");
    venda("01", "'N'", "null", "'" + std::string(GetParam().texto) + "'");
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR", registrado(501));

    GetTurno(h_.dmp)();

    const auto corpos = standin_.received("POST", kRotaIncluir);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].body, R"({"CAI_CD_FUNCIONARIO":70,"CAI_CD_TURNO":)" +
                                  std::to_string(GetParam().numero) +
                                  R"(,"CAI_CD_PDV":31,"CAI_DT_MOVIMENTO":"23\/05\/2025",)"
                                  R"("CAI_FL_TIPO_INCLUSAO":"P",)"
                                  R"("CAI_TS_ABERTURA":"23\/05\/2025 06:00:00"})");
    // Only the identifier and the employee are written: the closing stays as it was.
    EXPECT_EQ(valor("select idt from fechacaixa"), "501");
    EXPECT_EQ(valor("select matricula from fechacaixa"), "700");
    EXPECT_EQ(valor("select cai_ts_fechamento from fechacaixa"), "2025-05-23 14:00:00");
    EXPECT_EQ(valor("select fechado || integracaoweb from fechacaixa"), "SN");
    // Registered, the till is listed no more.
    GetTurno(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", kRotaIncluir), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shifts, TurnoTest,
                         ::testing::Values(Turno{"ZeroFive", "05", 6}, Turno{"Four", "4", 4},
                                           Turno{"LetterSeven", "T7", 8},
                                           Turno{"WordsAndTwo", "2º TURNO", 2},
                                           Turno{"One", "1", 1}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TillStepTest, AnUnknownEmployeeIsRegisteredAsEmployeeZero) {
    caixa(1, "01", "'1'", "null", "'N'", "'999'");
    venda("01");
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR", registrado(501));

    GetTurno(h_.dmp)();

    const auto corpos = recebidos(kRotaIncluir);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("CAI_CD_FUNCIONARIO")->text(), "0");
    EXPECT_EQ(valor("select idt || matricula from fechacaixa"), "501999");
}

// Two registrations of one till would make two tills in the cloud: a till its activities list
// under two employees goes up once, under its own operator when one listing names it, else under
// the lowest code, which it keeps.
struct DoisFuncionarios {
    const char* nome;
    const char* operador;    // SQL: the till's own MATRICULA
    const char* suprimento;  // the employee of its supply
    const char* enviado;     // CAI_CD_FUNCIONARIO
    const char* guardado;    // idt/matricula afterwards
};

class TwoEmployeesTest : public TillStepTest,
                         public ::testing::WithParamInterface<DoisFuncionarios> {};

TEST_P(TwoEmployeesTest, ATillListedForTwoEmployeesIsRegisteredOnce) {
    caixa(1, "01", "'1'", "null", "'N'", GetParam().operador);
    venda("01");  // the till's operator, or its seller 700 when it has none
    conn_.exec(
        "insert into suprimento (dtmov, turno, codpdv, operador)"
        " values ('2025-05-23', '1', '01', $1)",
        {std::string(GetParam().suprimento)});
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR",
                     std::vector<Reply>{registrado(501), registrado(502)});

    GetTurno(h_.dmp)();
    GetTurno(h_.dmp)();

    const auto corpos = recebidos(kRotaIncluir);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("CAI_CD_FUNCIONARIO")->text(), GetParam().enviado);
    EXPECT_EQ(valor("select idt || '/' || matricula from fechacaixa"), GetParam().guardado);
}

INSTANTIATE_TEST_SUITE_P(
    Listings, TwoEmployeesTest,
    ::testing::Values(DoisFuncionarios{"OneOfThemTheOperator", "'701'", "700", "71", "501/701"},
                      DoisFuncionarios{"NeitherTheOperator", "''", "701", "70", "501/700"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The cloud holds the till once it answered: a till changed on its way, in its own row or in a
// row its packet looks up, keeps the identifier (and what the till program wrote), and is not
// registered again.
struct MudancaNoCaminho {
    const char* nome;
    const char* sql;       // run while the reply is on its way
    const char* guardado;  // idt/matricula afterwards
};

class ChangedOnItsWayTest : public TillStepTest,
                            public ::testing::WithParamInterface<MudancaNoCaminho> {};

TEST_P(ChangedOnItsWayTest, ATillChangedOnItsWayKeepsTheCloudsIdentifier) {
    caixa(1, "01");
    venda("01");
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR", registrado(501));
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec(GetParam().sql);
    });

    GetTurno(h_.dmp)();
    GetTurno(h_.dmp)();

    EXPECT_EQ(standin_.count("POST", kRotaIncluir), 1u);
    EXPECT_EQ(valor("select idt || '/' || matricula from fechacaixa"), GetParam().guardado);
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedOnItsWayTest,
    ::testing::Values(MudancaNoCaminho{"ItsOperator", "update fechacaixa set matricula = '701'",
                                       "501/701"},
                      MudancaNoCaminho{"ItsTerminalsIdentifier",
                                       "update pdv set idt = 39 where codpdv = '01'", "501/700"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A till the till program closes while its registration is on its way is registered and keeps
// its closing: the registration writes the identifier and the employee alone.
TEST_F(TillStepTest, ATillClosedOnItsWayKeepsItsClosing) {
    caixa(1, "01");
    venda("01");
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR", registrado(501));
    bool fechou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (fechou) return;
        fechou = true;
        db::Connection outra(params_);
        outra.exec(
            "update fechacaixa set fechado = 'S', integracaoweb = 'S',"
            " cai_ts_fechamento = '2025-05-23 22:30:00'");
    });

    GetTurno(h_.dmp)();

    EXPECT_EQ(valor("select idt || '/' || matricula || '/' || fechado || integracaoweb || '/' ||"
                    " cai_ts_fechamento::text || '/' || dtmov::text || turno || codpdv"
                    " from fechacaixa"),
              "501/700/SS/2025-05-23 22:30:00/2025-05-23101");
}

// A pre-paid credit of an employee the site does not know: an activity that names nobody.
class OperatorTest : public TillStepTest {
  protected:
    void prePagoSemFuncionario(const std::string& pdv) {
        conn_.exec(
            "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
            " pre_cd_funcionario, pre_dt_movimento, pre_ds_turno, pre_ds_pdv,"
            " pre_ds_integracaoweb) values (7, '2025-05-23 10:00', 50, 40, 999, '2025-05-23', '1', "
            "'" +
            pdv + "', 'N')");
    }
};

TEST_F(OperatorTest, ATillAlsoListedWithoutAnEmployeeGoesUpOnceUnderItsOperator) {
    caixa(1, "01");
    venda("01");
    prePagoSemFuncionario("01");
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR",
                     std::vector<Reply>{registrado(501), registrado(502)});

    GetTurno(h_.dmp)();

    // Whatever the order of the list: one registration, under employee 700, who stays.
    const auto corpos = recebidos(kRotaIncluir);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("CAI_CD_FUNCIONARIO")->text(), "70");
    EXPECT_EQ(valor("select idt || '/' || matricula from fechacaixa"), "501/700");
}

// Listed only by listings that name no employee, the till goes up under the operator its own row
// holds, not as employee 0; a code no employee row holds names nobody either.
struct ListagemSemFuncionario {
    const char* nome;
    std::string atividades;  // SQL: the till's activities of 23 May 2025, terminal 01, shift 1
};

class UnnamedListingTest : public OperatorTest,
                           public ::testing::WithParamInterface<ListagemSemFuncionario> {};

TEST_P(UnnamedListingTest, GoesUpOnceUnderTheOperatorTheTillHoldsAndKeepsIt) {
    caixa(1, "01");
    conn_.exec(GetParam().atividades);
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR",
                     std::vector<Reply>{registrado(501), registrado(502)});

    GetTurno(h_.dmp)();

    const auto corpos = recebidos(kRotaIncluir);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("CAI_CD_FUNCIONARIO")->text(), "70");
    EXPECT_EQ(valor("select idt || '/' || matricula from fechacaixa"), "501/700");
}

constexpr const char* kPrePagoDesconhecido =
    "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
    " pre_cd_funcionario, pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb)"
    " values (7, '2025-05-23 10:00', 50, 40, 999, '2025-05-23', '1', '01', 'N')";
constexpr const char* kSuprimentoDesconhecido =
    "insert into suprimento (dtmov, turno, codpdv, operador)"
    " values ('2025-05-23', '1', '01', '999')";

INSTANTIATE_TEST_SUITE_P(
    Listagens, UnnamedListingTest,
    ::testing::Values(
        ListagemSemFuncionario{"PrePaidOfAnUnknownEmployee", kPrePagoDesconhecido},
        ListagemSemFuncionario{"SupplyByACodeNoEmployeeHolds", kSuprimentoDesconhecido},
        ListagemSemFuncionario{"Both",
                               std::string(kPrePagoDesconhecido) + ";" + kSuprimentoDesconhecido},
        // Its sale names the till's operator: the supply's listing goes nowhere.
        ListagemSemFuncionario{"SupplyBesideASaleOfTheOperator",
                               std::string(kSuprimentoDesconhecido) +
                                   ";insert into pedido (dtem, turno, pdv, vendedor, integracaoweb)"
                                   " values ('2025-05-23', '1', '01', '700', 'S')"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A reply that registers nothing, and the line it leaves: the till is offered again next time.
struct SemRegistro {
    const char* nome;
    Reply resposta;
    const char* linha;
};

class UnregisteredTest : public TillStepTest, public ::testing::WithParamInterface<SemRegistro> {};

TEST_P(UnregisteredTest, AReplyThatGivesNoIdentifierLeavesTheTillUnregistered) {
    caixa(1, "01");
    venda("01");
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR", GetParam().resposta);

    GetTurno(h_.dmp)();

    EXPECT_EQ(valor("select idt from fechacaixa"), "<null>");
    EXPECT_EQ(contaLog(GetParam().linha), 1u);
    // Offered again next time.
    GetTurno(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", kRotaIncluir), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, UnregisteredTest,
    ::testing::Values(
        SemRegistro{"WithoutIdentifier", Reply::json(R"({"RET":0,"OBJ":{}})"),
                    "Caixa não registrado pela nuvem - Pdv: 01 - Data: 23/05/2025 - Turno: 1"},
        SemRegistro{
            "NotJson",
            Reply::json(R"({"RET":0,"OBJ":{"CAI_CD_CAIXA":501}})").failing(standin::Fault::NotJson),
            "Caixa não registrado pela nuvem - Pdv: 01 - Data: 23/05/2025 - Turno: 1"},
        SemRegistro{"IdentifierZero", registrado(0),
                    "Caixa não registrado pela nuvem - Pdv: 01 - Data: 23/05/2025 - Turno: 1"},
        SemRegistro{"NegativeIdentifier", registrado(-1),
                    "Caixa não registrado pela nuvem - Pdv: 01 - Data: 23/05/2025 - Turno: 1"},
        SemRegistro{"Refused", Reply::json(R"({"RET":2})"),
                    "Registro recusado pela nuvem, fica pendente: Retorno: 2. Tabela: fechacaixa"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A shift without a digit has no number to go up with: that till waits alone, with one line and
// one report, and the others are registered in the same pass.
TEST_F(TillStepTest, AShiftWithoutDigitWaitsAloneAndTheOtherTillsAreRegistered) {
    caixa(1, "01", "'1'");
    venda("01", "'S'", "null", "'1'");
    caixa(2, "02", "'TURNO'");
    venda("02", "'S'", "null", "'TURNO'");
    standin_.routine("TALVERY_PDV", "CAIXA_INCLUIR", registrado(501));

    GetTurno(h_.dmp)();
    GetTurno(h_.dmp)();

    const auto corpos = recebidos(kRotaIncluir);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("CAI_CD_PDV")->text(), "31");
    EXPECT_EQ(valor("select idt from fechacaixa where cai_cd_caixa = 1"), "501");
    EXPECT_EQ(valor("select idt from fechacaixa where cai_cd_caixa = 2"), "<null>");
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("'' is not a valid integer value. Tabela: fechacaixa chave: 2"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
