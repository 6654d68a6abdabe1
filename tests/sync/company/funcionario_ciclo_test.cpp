// The employee download, the password upload and the single-record downloads through the
// running program: assigned by the composition root, called by the walk and by the cycle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class FuncionarioCicloTest : public CycleTest {};

TEST_F(FuncionarioCicloTest, ACycleStoresANewEmployeeWithItsListsAndSendsAChangedPassword) {
    // The password upload's columns come with the schema lists; the cycle's connect would
    // bring them only after the row is needed.
    aplicarListas();
    // Employee 8, unchanged in the cloud, changed its password at a till; employee 5 is new.
    conn_.exec(
        "insert into funcionarios (idt, nome, senha, inativo, fun_ds_integracaoweb, fun_ds_md5) "
        "values (8, 'Davi', 'Troca#88', 'N', 'N', 'm8')");
    // The list decides what is fetched: employee 5 has no row and is downloaded, while the m8 of
    // employee 8 equals the stored fingerprint and causes no download.
    standin.routine("TALVERY_PDV", "FUNCIONARIO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"FUN_CD_FUNCIONARIO":5,)"
                                R"("FUN_DS_REFERENCIA":"0005","FUN_DS_MD5":"m5"},)"
                                R"({"FUN_CD_FUNCIONARIO":8,"FUN_DS_REFERENCIA":"0008",)"
                                R"("FUN_DS_MD5":"m8"}]})"));
    // The payment terms come beside OBJ, and the entry names just the term; the employee's number
    // has to come from the record.
    standin.routine(
        "TALVERY_PDV", "CONSULTAR_ITEM_PDV",
        Reply::json(R"({"RET":0,"OBJ":{"FUN_CD_FUNCIONARIO":5,)"
                    R"("FUN_DS_FUNCIONARIO":"Ana","FUN_DS_REFERENCIA":"0005",)"
                    R"("FUN_CD_CARGO":"3","FUP_DS_SENHA":"Nova#555","FUN_FL_ATIVO":"S",)"
                    R"("FUN_DS_MD5":"m5"},"PRAZO":[{"FPR_CD_PRAZO":31}]})"));
    standin.routine("FUNCIONARIO_CARGO", "CONSULTAR_ITEM",
                    Reply::json(R"({"RET":0,"OBJ":{"FUC_VL_PR_DESCONTO":4}})"));
    // Replies of this form give the column names once in CAM and the values by position in DAD, so
    // [10,100] is group 10 with product group 100. The role is not in the row.
    standin.route("GET", "FUNCIONARIO_CARGO/GRUPOS_VINCULADOS",
                  Reply::json(R"({"CAM":["FCG_CD_FUNCIONARIO_CARGO_GRUPO",)"
                              R"("FCG_CD_PRODUTO_GRUPO"],"DAD":[[10,100]]})"));
    standin.route("GET", "FUNCIONARIO_VINCULO_PDV/VINCULO_PDV",
                  Reply::json(R"({"CAM":["FPV_CD_FUNCIONARIO_PDV","FPV_CD_FUNCIONARIO",)"
                              R"("FPV_CD_PDV"],"DAD":[[1,5,11],[2,5,12]]})"));
    // One comanda and one inactive management account through the same walk.
    standin.routine("TALVERY_PDV", "COMANDA_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"CMD_CD_COMANDA":41,"CMD_DS_MD5":"c"}]})"));
    standin.routine("COMANDA", "CONSULTAR_PDV",
                    Reply::json(R"({"RET":0,"OBJ":{"CMD_CD_COMANDA":41,"CMD_CD_REFERENCIA":12,)"
                                R"("CMD_DS_MD5":"c"}})"));
    standin.routine("TALVERY_PDV", "PLANO_CONTA_GERENCIAL_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"PLG_CD_PLANO_CONTA":50,"PLG_DS_MD5":"p"}]})"));
    // The account is listed but inactive, which is why the table is expected to stay empty further
    // down.
    standin.routine("PLANO_CONTA_GERENCIAL", "CONSULTAR_ITEM",
                    Reply::json(R"({"RET":0,"OBJ":{"PLG_CD_PLANO_CONTA":50,)"
                                R"("PLG_BL_ATIVO":false}})"));
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    // The four columns run together without separators: Ana, 0005, role 3 and the role's discount
    // 4 as 4.0000 give Ana000534.0000.
    EXPECT_EQ(scalar("select nome || matr || func || fun_vl_desconto_cargo from funcionarios "
                     "where idt = 5"),
              "Ana000534.0000");
    // The 3 is the employee's FUN_CD_CARGO, since the groups reply itself names no role.
    EXPECT_EQ(scalar("select string_agg(fcg_cd_funcionario_cargo_grupo || ':' || "
                     "fcg_cd_funcionario_cargo, ',') from funcionario_cargo_grupo"),
              "10:3");
    EXPECT_EQ(scalar("select string_agg(fpv_cd_funcionario_pdv || ':' || fpv_cd_pdv, ',' order "
                     "by fpv_cd_funcionario_pdv) from funcionario_vinculo_pdv where "
                     "fpv_cd_funcionario = 5"),
              "1:11,2:12");
    EXPECT_EQ(scalar("select fpa_cd_funcionario || ':' || fpa_cd_prazo from funcionario_prazo"),
              "5:31");
    EXPECT_EQ(scalar("select cmd_cd_referencia from comanda where cmd_cd_comanda = 41"), "12");
    EXPECT_EQ(scalar("select count(*) from plano_conta_gerencial"), "0");
    // The upload marks the password as sent, turning N into S, so that it no longer counts as
    // pending.
    EXPECT_EQ(scalar("select fun_ds_integracaoweb from funcionarios where idt = 8"), "S");
    const auto senhas = standin.received("POST", "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO");
    ASSERT_EQ(senhas.size(), 1u);
    // The row has no expiry date, so the body carries no FUN_DT_EXPIRA_SENHA; the next test shows
    // the form with one.
    EXPECT_EQ(senhas[0].body, R"({"FUP_CD_FUNCIONARIO":8,"FUP_DS_SENHA":"Troca#88"})");
    // One download for two listed employees: the one with the matching fingerprint was skipped.
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/CONSULTAR_ITEM_PDV"), 1u);
    const std::string log = logText();
    // A step that the composition root left unassigned would be logged as not available. The list
    // covers steps with nothing to download here too, and the name is printed on failure to show
    // which one is missing.
    for (const char* passo :
         {"funcionario_consultar_item", "AtualizaSenhaFuncionario", "consultar_comanda",
          "plano_conta_gerencial_consultar_item", "centro_custo_consultar_item",
          "consultar_complementos", "consultar_observacoes_preparo"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    // Neither the password sent up nor the one that came down may appear in the log, whichever way
    // the bodies were written to it.
    EXPECT_EQ(ocorrencias(log, "Troca#88"), 0u);
    EXPECT_EQ(ocorrencias(log, "Nova#555"), 0u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
}

// The walk comes before the password upload: an employee the cloud changed while a till's new
// password waits keeps that password and its expiry, and they are what goes up.
TEST_F(FuncionarioCicloTest, AChangedEmployeeKeepsThePasswordATillChangedUntilItGoesUp) {
    aplicarListas();
    // Both stored fingerprints differ from the listed ones, so both employees are downloaded. They
    // differ in the pending mark: 8 has N and must keep its password and expiry, 9 has S and must
    // take the cloud's.
    conn_.exec(
        "insert into funcionarios (idt, nome, senha, fun_dt_expira_senha, inativo,"
        " fun_ds_integracaoweb, fun_ds_md5) values"
        " (8, 'Davi', 'Troca#88', '2026-07-06', 'N', 'N', 'm8'),"
        " (9, 'Eva', 'Velha#99', '2026-01-01', 'N', 'S', 'm9')");
    standin.routine("TALVERY_PDV", "FUNCIONARIO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"FUN_CD_FUNCIONARIO":8,)"
                                R"("FUN_DS_REFERENCIA":"0008","FUN_DS_MD5":"m8-nuvem"},)"
                                R"({"FUN_CD_FUNCIONARIO":9,"FUN_DS_REFERENCIA":"0009",)"
                                R"("FUN_DS_MD5":"m9-nuvem"}]})"));
    // The cloud's record of each, with the password it knew.
    standin.routine("TALVERY_PDV", "CONSULTAR_ITEM_PDV", [](const standin::ReceivedRequest& r) {
        // The digit alone tells the two requests apart. This holds while the body carries no other
        // 8, so a different pair of employee numbers needs a stricter test here.
        const bool davi = r.body.find("8") != std::string::npos;
        // The expiry is sent as day/month/year: 01/12/2026 has to be stored as 2026-12-01 for
        // employee 9.
        return Reply::json(
            std::string(R"({"RET":0,"OBJ":{"FUN_CD_FUNCIONARIO":)") + (davi ? "8" : "9") +
            R"(,"FUN_DS_FUNCIONARIO":")" + (davi ? "Davi Lima" : "Eva Reis") +
            R"(","FUP_DS_SENHA":"Nuvem#00","FUP_DT_EXPIRA_SENHA":"01/12/2026",)"
            R"("FUN_FL_ATIVO":"S","FUN_DS_MD5":")" + (davi ? "m8-nuvem" : "m9-nuvem") + R"("}})");
    });
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/CONSULTAR_ITEM_PDV"), 2u);
    const auto senhas = standin.received("POST", "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO");
    // Employee 9 was already marked S, so a second upload would mean that the download had wrongly
    // reopened it.
    ASSERT_EQ(senhas.size(), 1u);
    // The body is compared as raw text, in which each slash of the date is escaped. The stored
    // 2026-07-06 goes up as 06/07/2026, the till's date and not the cloud's.
    EXPECT_EQ(senhas[0].body, R"({"FUP_CD_FUNCIONARIO":8,"FUP_DS_SENHA":"Troca#88",)"
                              R"("FUN_DT_EXPIRA_SENHA":"06\/07\/2026"})");
    // The rest of the record is the cloud's; a password already sent follows the cloud.
    EXPECT_EQ(scalar("select string_agg(idt || ':' || nome || ':' || senha || ':' ||"
                     " fun_dt_expira_senha || ':' || fun_ds_integracaoweb || ':' || fun_ds_md5,"
                     " ',' order by idt) from funcionarios"),
              "8:Davi Lima:Troca#88:2026-07-06:S:m8-nuvem,"
              "9:Eva Reis:Nuvem#00:2026-12-01:S:m9-nuvem");
    EXPECT_EQ(ocorrencias(logText(), "Troca#88"), 0u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << logText();
}

TEST_F(FuncionarioCicloTest, TheStandinsDefaultsAreEmptyListsThatClearTheRolesGroupsAndLinks) {
    aplicarListas();
    // Stored before: a group of role 3 and a link of employee 5 the cloud no longer lists.
    conn_.exec(
        "insert into funcionario_cargo_grupo (fcg_cd_funcionario_cargo_grupo, "
        "fcg_cd_funcionario_cargo, fcg_cd_produto_grupo) values (10, '3', 100)");
    conn_.exec(
        "insert into funcionario_vinculo_pdv (fpv_cd_funcionario_pdv, fpv_cd_funcionario, "
        "fpv_cd_pdv) values (1, 5, 11)");
    standin.routine("TALVERY_PDV", "FUNCIONARIO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"FUN_CD_FUNCIONARIO":5,)"
                                R"("FUN_DS_REFERENCIA":"0005","FUN_DS_MD5":"m5"}]})"));
    // The role code 3 matters: it is what makes the step ask for the role and its groups, and so
    // reach the group stored above.
    standin.routine("TALVERY_PDV", "CONSULTAR_ITEM_PDV",
                    Reply::json(R"({"RET":0,"OBJ":{"FUN_CD_FUNCIONARIO":5,)"
                                R"("FUN_DS_FUNCIONARIO":"Ana","FUN_DS_REFERENCIA":"0005",)"
                                R"("FUN_CD_CARGO":"3","FUN_FL_ATIVO":"S","FUN_DS_MD5":"m5"}})"));
    // The role, its groups and the links come from the stand-in's own defaults.
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value()) << logText();
    EXPECT_EQ(scalar("select nome || ':' || fun_ds_md5 from funcionarios where idt = 5"), "Ana:m5");
    // An empty list is an answer like any other: it says that nothing is linked, so the stored
    // group and link go.
    EXPECT_EQ(scalar("select count(*) from funcionario_cargo_grupo"), "0");
    EXPECT_EQ(scalar("select count(*) from funcionario_vinculo_pdv"), "0");
    // One request for each list shows that the rows were cleared because of an answer, not because
    // the step skipped the question.
    EXPECT_EQ(standin.count("GET", "FUNCIONARIO_CARGO/GRUPOS_VINCULADOS"), 1u);
    EXPECT_EQ(standin.count("GET", "FUNCIONARIO_VINCULO_PDV/VINCULO_PDV"), 1u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << logText();
}

}  // namespace
}  // namespace talvery::sync::test
