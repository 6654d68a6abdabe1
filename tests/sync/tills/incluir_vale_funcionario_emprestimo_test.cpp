// The employee voucher and loan uploads against the site database and the stand-in: the
// packets, what is listed, and what an accepted and a refused reply leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "sync/tills/vales_emprestimos.hpp"
#include "vale_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRotaValeFuncionario = "TALVERY_PDV/INCLUIR_VALE_FUNCIONARIO";
constexpr std::string_view kRotaEmprestimo = "NOTA/INCLUIR_PDV";

class EmployeeVoucherTest : public ValeStepTest {
  protected:
    void SetUp() override {
        ValeStepTest::SetUp();
        h_.dmp.JsonConnection1.Token.usuario = 7;
        h_.dmp.JsonConnection1.Token.unidade_negocio = 3;
    }
    // An employee voucher of 23 May 2025; values are SQL.
    void valeFuncionario(int codigo, const std::string& funcionario, const std::string& pdv,
                         const std::string& enviado) {
        conn_.exec(
            "insert into vale_funcionario (vlf_codigo, vlf_numero, vlf_funcionario,"
            " vlf_funcionario_gerador, vlf_data, vlf_valor, vlf_descricao, vlf_pdv, vlf_turno,"
            " vlf_integracaoweb) values (" +
            std::to_string(codigo) + ", " + std::to_string(codigo + 10) + ", " + funcionario +
            ", '701', '2025-05-23', 30.5, 'Adiantamento', " + pdv + ", '1', " + enviado + ")");
    }
    void rodar() {
        const double agora = tryStrToDateTime("23/05/2025 15:30:00").value();
        IncluirValeFuncionario(h_.dmp, [agora] { return agora; })();
    }
};

TEST_F(EmployeeVoucherTest, SendsTheTwelveKeysWithTheTillOrZeroAndConfirmsTheAccepted) {
    valeFuncionario(1, "'700'", "'01'", "'N'");
    valeFuncionario(2, "'999'", "'02'", "null");  // no such employee, no such till
    valeFuncionario(3, "'700'", "'01'", "'S'");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE_FUNCIONARIO", Reply::json(R"({"RET":0})"));

    rodar();

    std::map<std::string, std::string> corpos;
    for (const auto& r : standin_.received("POST", kRotaValeFuncionario)) {
        corpos[json::parse(r.body).find("FUC_CD_REFERENCIA")->text()] = r.body;
    }
    EXPECT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos["11"], R"({"FUC_CD_REFERENCIA":11,"FUC_FL_TIPO":"V","FUC_CD_FUNCIONARIO":70,)"
                            R"("FUC_CD_FUNCIONARIO_GERADOR":71,"FUC_DT_DATA":"23\/05\/2025",)"
                            R"("FUC_TS_EVENTO":"23\/05\/2025 15:30:00","FUC_VL_VALOR":30.5,)"
                            R"("FUC_DS_DESCRICAO":"Adiantamento","FUC_CD_USUARIO":7,)"
                            R"("FUC_CD_UNIDADE_NEGOCIO":3,"FUC_CD_CONTA":"0","FUC_CD_CAIXA":601})");
    const json::Value semCaixa = json::parse(corpos["12"]);
    EXPECT_EQ(semCaixa.find("FUC_CD_CAIXA")->text(), "0");
    EXPECT_EQ(semCaixa.find("FUC_CD_FUNCIONARIO")->text(), "0");
    EXPECT_EQ(valor("select string_agg(vlf_integracaoweb, '' order by vlf_codigo)"
                    " from vale_funcionario"),
              "SSS");
    EXPECT_EQ(contaLog("Incluir Vale Funcionario"), 1u);
}

// The packet takes the employee's identifier from a sub-select: a voucher handed to another
// employee while its packet is on its way is not marked as the one that went up, and the next
// pass sends it with the new employee, once.
TEST_F(EmployeeVoucherTest, AVoucherHandedToAnotherEmployeeOnItsWayGoesUpNextWithTheNewOne) {
    valeFuncionario(1, "'700'", "'01'", "'N'");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE_FUNCIONARIO", Reply::json(R"({"RET":0})"));
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("update vale_funcionario set vlf_funcionario = '701' where vlf_codigo = 1");
    });

    rodar();
    EXPECT_EQ(valor("select vlf_integracaoweb || ':' || vlf_funcionario from vale_funcionario"),
              "N:701");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);

    rodar();
    rodar();

    const auto corpos = standin_.received("POST", kRotaValeFuncionario);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(json::parse(corpos[0].body).find("FUC_CD_FUNCIONARIO")->text(), "70");
    EXPECT_EQ(json::parse(corpos[1].body).find("FUC_CD_FUNCIONARIO")->text(), "71");
    EXPECT_EQ(valor("select vlf_integracaoweb || ':' || vlf_funcionario from vale_funcionario"),
              "S:701");
}

TEST_F(EmployeeVoucherTest, OneOfATillNotYetRegisteredWaitsForItsIdentifier) {
    caixa(2, "02", "'1'", "null");  // listed for its registration by its sale
    conn_.exec(
        "insert into pedido (codi, dtem, turno, pdv, integracaoweb)"
        " values ('00000009', '2025-05-23', '1', '02', 'N')");
    // Open, its one activity the voucher: its first listed activity may still come.
    caixa(4, "04", "'1'", "null");
    // Closed, its one activity the voucher: never listed, waiting it would never go up.
    caixa(5, "05", "'1'", "null", "'S'");
    valeFuncionario(1, "'700'", "'02'", "'N'");
    valeFuncionario(2, "'700'", "'03'", "'N'");  // a till the site does not have: till 0
    valeFuncionario(3, "'700'", "'04'", "'N'");
    valeFuncionario(4, "'700'", "'05'", "'N'");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE_FUNCIONARIO", Reply::json(R"({"RET":0})"));
    const auto caixas = [this] {
        std::map<std::string, std::string> m;
        for (const auto& c : recebidos(kRotaValeFuncionario)) {
            m[c.find("FUC_CD_REFERENCIA")->text()] = c.find("FUC_CD_CAIXA")->text();
        }
        return m;
    };

    rodar();

    EXPECT_EQ(caixas(), (std::map<std::string, std::string>{{"12", "0"}, {"14", "0"}}));
    EXPECT_EQ(valor("select string_agg(coalesce(vlf_integracaoweb, 'null'), '' order by"
                    " vlf_codigo) from vale_funcionario"),
              "NSNS");
    conn_.exec(
        "update fechacaixa set idt = 602 where cai_cd_caixa = 2;"
        "update fechacaixa set idt = 604 where cai_cd_caixa = 4");
    rodar();
    EXPECT_EQ(caixas(), (std::map<std::string, std::string>{
                            {"11", "602"}, {"12", "0"}, {"13", "604"}, {"14", "0"}}));
    EXPECT_EQ(valor("select string_agg(vlf_integracaoweb, '') from vale_funcionario"), "SSSS");
}

TEST_F(EmployeeVoucherTest, ARefusedOneStaysUnsent) {
    valeFuncionario(1, "'700'", "'01'", "'N'");
    valeFuncionario(2, "'700'", "'01'", "null");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE_FUNCIONARIO",
                     std::vector<Reply>{Reply::json(R"({"RET":2})"), Reply::json(R"({"RET":0})")});

    rodar();

    // The first listed is refused, the second accepted; which is first is the server's order.
    const auto corpos = recebidos(kRotaValeFuncionario);
    ASSERT_EQ(corpos.size(), 2u);
    const std::string recusado = corpos[0].find("FUC_CD_REFERENCIA")->text() == "11" ? "1" : "2";
    EXPECT_EQ(valor("select coalesce(vlf_integracaoweb, 'null') from vale_funcionario"
                    " where vlf_codigo = " +
                    recusado),
              recusado == "1" ? "N" : "null");
    EXPECT_EQ(valor("select count(*) from vale_funcionario where vlf_integracaoweb = 'S'"), "1");
}

class LoanTest : public ValeStepTest {
  protected:
    void SetUp() override {
        ValeStepTest::SetUp();
        conn_.exec(
            "insert into clientes (cli_cod_a, idt) values ('000044', 44);"
            "insert into prazos (codpra, idt) values ('001', 5)");
    }
    // A loan of till 01/1 of 23 May 2025 by employee 700 to customer 000044 on term 001.
    void emprestimo(int codi, const std::string& enviado = "'N'") {
        conn_.exec(
            "insert into financeiro (codi, valor, movto, turno, pdv, matricula, clie, prazo,"
            " dtvc, not_fl_tipo, not_fl_enviado) values (" +
            std::to_string(codi) +
            ", 150, '2025-05-23', '1', '01', '700', '000044', '001', '2025-06-23', 'E', " +
            enviado + ")");
    }
};

// Only unsent loans (kind "E", flag "N") of a till the cloud knows go up, once each
// however many registered till rows match; a loan waits for its till's registration and goes in
// the first run after it. The accepted one gets its flag alone.
TEST_F(LoanTest, OnlyUnsentLoansOfRegisteredTillsGoUpOnceEachAndALaterRegisteredTillsNext) {
    // Terminal 01's till is registered (601), 02's not yet, 03's under 0; 04 has two registered
    // rows of the same date and shift; 99 has no till.
    caixa(2, "02");
    caixa(3, "03", "'1'", "0");
    caixa(4, "04", "'1'", "604");
    caixa(5, "04", "'1'", "605");
    conn_.exec(
        "insert into financeiro (codi, movto, turno, pdv, matricula, not_fl_tipo, not_fl_enviado,"
        " valor, clie, prazo, dtvc) select codi, '2025-05-23', turno, pdv, '700', tipo, enviado,"
        " 10, '000044', '001', '2025-06-23' from (values"
        " (1, '1', '01', 'E', 'N'), (2, '1', '01', 'E', 'S'), (3, '1', '01', 'E', null),"
        " (4, '1', '01', 'E', 'X'), (5, '1', '01', 'V', 'N'), (6, '1', '02', 'E', 'N'),"
        " (7, '1', '03', 'E', 'N'), (8, '1', '99', 'E', 'N'), (9, '2', '01', 'E', 'N'),"
        " (10, '1', '04', 'E', 'N')) as l(codi, turno, pdv, tipo, enviado)");
    const auto resto = [this] {
        return valor("select string_agg((to_jsonb(f) - 'not_fl_enviado')::text, ';' order by"
                     " codi) from financeiro f");
    };
    const std::string antes = resto();
    standin_.routine("NOTA", "INCLUIR_PDV", Reply::json(R"({"RET":0})"));
    const auto referencias = [this] {
        std::vector<std::string> r;
        for (const auto& c : recebidos(kRotaEmprestimo)) {
            r.push_back(c.find("NOT_CD_REFERENCIA")->text());
        }
        std::sort(r.begin(), r.end());
        return r;
    };

    IncluirEmprestimo(h_.dmp)();

    EXPECT_EQ(referencias(), (std::vector<std::string>{"1", "10"}));
    EXPECT_EQ(contaLog("Emprestimo Pendentes:2"), 1u);
    EXPECT_EQ(valor("select string_agg(codi || coalesce(not_fl_enviado, '-'), ' ' order by codi)"
                    " from financeiro"),
              "1S 2S 3- 4X 5N 6N 7N 8N 9N 10S");
    EXPECT_EQ(resto(), antes);

    conn_.exec("update fechacaixa set idt = 602 where cai_cd_caixa = 2");
    IncluirEmprestimo(h_.dmp)();
    EXPECT_EQ(referencias(), (std::vector<std::string>{"1", "10", "6"}));
    EXPECT_EQ(contaLog("Emprestimo Pendentes:1"), 1u);

    // None left: the count says so.
    IncluirEmprestimo(h_.dmp)();
    EXPECT_EQ(recebidos(kRotaEmprestimo).size(), 3u);
    EXPECT_EQ(contaLog("Emprestimo Pendentes:0"), 1u);
}

TEST_F(LoanTest, SendsTheNoteWithItsCloudIdentifiersAndKeepsAChangeMadeOnItsWayPending) {
    emprestimo(1);
    emprestimo(2, "'S'");
    // The till program changes the note while the cloud is answering.
    standin_.routine("NOTA", "INCLUIR_PDV", [this](const standin::ReceivedRequest&) {
        conn_.exec("update financeiro set valor = 99 where codi = 1");
        return Reply::json(R"({"RET":0})");
    });

    IncluirEmprestimo(h_.dmp)();

    const auto corpos = recebidos(kRotaEmprestimo);
    ASSERT_EQ(corpos.size(), 1u);
    const json::Value& nota = corpos[0];
    EXPECT_EQ(nota.find("NOT_CD_REFERENCIA")->text(), "1");
    EXPECT_EQ(nota.find("NOT_CD_CAIXA")->text() + "," + nota.find("NOT_CD_CLIENTE")->text() + "," +
                  nota.find("NOT_CD_PRAZO")->text() + "," +
                  nota.find("NOT_CD_FUNCIONARIO")->text() + "," +
                  nota.find("NOT_FL_TIPO_INCLUSAO")->text(),
              "601,44,5,70,P");
    // The till's value stays, and the loan stays pending: it goes again as it now stands.
    EXPECT_EQ(valor("select not_fl_enviado || ' ' || valor::numeric(15,2) from financeiro"
                    " where codi = 1"),
              "N 99.00");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente"), 1u);
    EXPECT_EQ(contaLog("Emprestimo Pendentes:1"), 1u);
    standin_.routine("NOTA", "INCLUIR_PDV", Reply::json(R"({"RET":0})"));
    IncluirEmprestimo(h_.dmp)();
    const auto depois = recebidos(kRotaEmprestimo);
    ASSERT_EQ(depois.size(), 2u);
    EXPECT_EQ(valor("select not_fl_enviado || ' ' || valor::numeric(15,2) from financeiro"
                    " where codi = 1"),
              "S 99.00");
}

TEST_F(LoanTest, ALoanWithoutCustomerOrTermGoesWithoutThemAndARefusedOneStaysUnsent) {
    emprestimo(1);
    conn_.exec("update financeiro set clie = '999999', prazo = null where codi = 1");
    standin_.routine("NOTA", "INCLUIR_PDV", Reply::json(R"({"RET":2})"));

    IncluirEmprestimo(h_.dmp)();

    const auto corpos = recebidos(kRotaEmprestimo);
    ASSERT_EQ(corpos.size(), 1u);
    // Zero identifiers are left out of the note's object.
    EXPECT_EQ(corpos[0].find("NOT_CD_CLIENTE"), nullptr);
    EXPECT_EQ(corpos[0].find("NOT_CD_PRAZO"), nullptr);
    EXPECT_EQ(corpos[0].find("NOT_CD_CAIXA")->text(), "601");
    EXPECT_EQ(valor("select not_fl_enviado from financeiro"), "N");
    // The refusal is told once, as any refused row is.
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: Retorno: 2."), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// The loan names its customer by the cloud identifier a lookup gives: a customer that gets
// another identifier while the loan is on its way keeps the loan pending, and the next pass
// sends the new one, once.
TEST_F(LoanTest, ALoanWhoseCustomerChangedOnItsWayGoesUpNextWithTheNewIdentifier) {
    emprestimo(1);
    standin_.routine("NOTA", "INCLUIR_PDV", Reply::json(R"({"RET":0})"));
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("update clientes set idt = 45 where cli_cod_a = '000044'");
    });

    IncluirEmprestimo(h_.dmp)();
    EXPECT_EQ(valor("select not_fl_enviado from financeiro"), "N");
    IncluirEmprestimo(h_.dmp)();
    IncluirEmprestimo(h_.dmp)();

    const auto corpos = recebidos(kRotaEmprestimo);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos[0].find("NOT_CD_CLIENTE")->text(), "44");
    EXPECT_EQ(corpos[1].find("NOT_CD_CLIENTE")->text(), "45");
    EXPECT_EQ(valor("select not_fl_enviado from financeiro"), "S");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
}

// A due date that is no date cannot go in the note: that loan waits alone, with one line and one
// report, and the other goes; the count of the pending loans is told before they go.
TEST_F(LoanTest, ALoanWhoseDueDateIsNoDateWaitsAloneAndTheOtherGoes) {
    emprestimo(1);
    emprestimo(2);
    conn_.exec("update financeiro set dtvc = 'infinity' where codi = 1");
    standin_.routine("NOTA", "INCLUIR_PDV", Reply::json(R"({"RET":0})"));

    IncluirEmprestimo(h_.dmp)();
    IncluirEmprestimo(h_.dmp)();

    const auto corpos = recebidos(kRotaEmprestimo);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("NOT_CD_REFERENCIA")->text(), "2");
    EXPECT_EQ(valor("select string_agg(not_fl_enviado, '' order by codi) from financeiro"), "NS");
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("Tabela: financeiro chave: 1"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    const auto linhas = mensagens();
    const auto contagem = std::find(linhas.begin(), linhas.end(), "Emprestimo Pendentes:2");
    ASSERT_NE(contagem, linhas.end());
    EXPECT_EQ(std::find_if(linhas.begin(), contagem,
                           [](const std::string& m) {
                               return m.find("NOT_CD_REFERENCIA") != std::string::npos;
                           }),
              contagem);
}

}  // namespace
}  // namespace talvery::sync::test
