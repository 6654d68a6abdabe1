// One term's special prices refreshed from the cloud against PostgreSQL and the stand-in: the
// term's DESCONTOS rows written again under the local codes, a missing product group added; an
// error reply or a failing row goes to the error log without an exception, and the table keeps
// what was written before it.
#include "sync/prices/atualizar_prazo_preco_especial.hpp"

#include <gtest/gtest.h>

#include <string>

#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr const char* kRota = "TALVERY_PDV/PRAZO_PRECO_ESPECIAL_CONSULTAR";
constexpr const char* kDescontos =
    "select string_agg(codcli || ':' || codgru || ':' || codpra || ':' || des_fl_produto || ':' ||"
    " codpro || ':' || tipo || ':' || percentual || ':' || ppe_cd_cliente_grupo, ','"
    " order by codpra, codcli, codgru, codpro) from descontos";
constexpr const char* kGrupos =
    "select string_agg(codi || ':' || grupo, ',' order by codi) from grupos";
// The other term's row, which the refresh of term 003 never touches.
constexpr const char* kOutroPrazo = "00000:000:004:N:00017:D:9.000:0";
constexpr const char* kAntes = "00000:000:003:N:00017:A:1.000:0,00000:000:004:N:00017:D:9.000:0";

// A row of the cloud's list.
std::string linha(int cliente, int grupo, const char* refGrupo, const char* nomeGrupo,
                  int produto, const char* tipo, const char* percentual, int clienteGrupo) {
    return R"({"PPE_CD_PRAZO":40,"PPE_CD_CLIENTE":)" + std::to_string(cliente) +
           R"(,"PPE_CD_PRODUTO_GRUPO":)" + std::to_string(grupo) + R"(,"PGR_DS_REFERENCIA":")" +
           refGrupo + R"(","PGR_DS_PRODUTO_GRUPO":")" + nomeGrupo + R"(","PPE_FL_TIPO":")" +
           tipo + R"(","PPE_VL_PR_PERCENTUAL":)" + percentual +
           R"(,"PRT_CD_PRODUTO_TABELA":0,"PPE_CD_PRODUTO":)" + std::to_string(produto) +
           R"(,"PPE_CD_CLIENTE_GRUPO":)" + std::to_string(clienteGrupo) + "}";
}

std::string lista(const std::string& linhas) { return R"({"RET":0,"OBJ":[)" + linhas + "]}"; }

class PrazoPrecoEspecialTest : public WebStepTest {
  protected:
    void SetUp() override {
        WebStepTest::SetUp();
        conn_.exec(
            "insert into prazos (idt, codpra, nompra) values (40, '003', 'PRAZO'),"
            " (41, '004', 'OUTRO')");
        conn_.exec("insert into clientes (idt, cli_cod_a) values (10, '01234')");
        conn_.exec("insert into produtos (idt, codpro) values (17, '00017')");
        conn_.exec("insert into grupos (idt, codi, grupo) values (5, 5, 'Existente')");
        conn_.exec(
            "insert into descontos (codcli, codgru, codpra, des_fl_produto, codpro, tipo,"
            " percentual) values ('00000', '000', '003', 'N', '00017', 'A', 1),"
            " ('00000', '000', '004', 'N', '00017', 'D', 9)");
    }
    // The refresh of term 003; true when the error log ended the process. An exception other
    // than the end of the process fails the test.
    bool atualizar() {
        bool terminouPeloLog = false;
        EXPECT_NO_THROW(terminouPeloLog = terminou([&] {
            EXPECT_TRUE(AtualizarPrazoPrecoEspecial(h_.dmp, web_->jcdsPrazoPrecoEspecial, "003"));
        }));
        return terminouPeloLog;
    }
};

TEST_F(PrazoPrecoEspecialTest, WritesTheTermsRowsAgainUnderTheLocalCodes) {
    standin_.routine("TALVERY_PDV", "PRAZO_PRECO_ESPECIAL_CONSULTAR",
                     Reply::json(lista(linha(10, 0, "", "", 17, "D", "2.5", 0) + "," +
                                       linha(0, 8, "7", "Lubrificantes", 0, "A", "1.25", 3) +
                                       "," + linha(0, 5, "5", "Outro nome", 17, "V", "3", 0))));

    EXPECT_FALSE(atualizar());

    // The request names the term by its cloud identifier.
    ASSERT_EQ(standin_.count("POST", kRota), 1u);
    EXPECT_EQ(standin_.received("POST", kRota).front().body, R"({"PRA_CD_PRAZO":40})");
    EXPECT_EQ(valor(kDescontos),
              std::string("00000:5:003:S:00017:V:3.000:0,00000:7:003:N:00000:A:1.250:3,"
                          "01234:000:003:S:00017:D:2.500:0,") +
                  kOutroPrazo);
    // Group 7 was missing and is added; group 5 stays as it was.
    EXPECT_EQ(valor(kGrupos), "5:Existente,7:Lubrificantes");
    EXPECT_EQ(relatosDeErro(), 0u);
}

TEST_F(PrazoPrecoEspecialTest, AnErrorReplyGoesToTheErrorLogAndLeavesTheTermsRows) {
    standin_.routine("TALVERY_PDV", "PRAZO_PRECO_ESPECIAL_CONSULTAR",
                     Reply::json(R"({"RET":1,"DET":"prazo bloqueado"})"));

    EXPECT_TRUE(atualizar());

    EXPECT_GE(contaLog("prazo bloqueado"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_EQ(valor(kDescontos), kAntes);
}

TEST_F(PrazoPrecoEspecialTest, ARefusedReplyLeavesTheTermsRows) {
    standin_.routine("TALVERY_PDV", "PRAZO_PRECO_ESPECIAL_CONSULTAR", Reply::json(R"({"RET":2})"));
    EXPECT_FALSE(atualizar());
    EXPECT_EQ(valor(kDescontos), kAntes);
}

TEST_F(PrazoPrecoEspecialTest, AFailingRowGoesToTheErrorLogAndTheRowsBeforeItStay) {
    // The second row's group reference is no group code (GRUPOS.CODI is an integer): it fails.
    standin_.routine("TALVERY_PDV", "PRAZO_PRECO_ESPECIAL_CONSULTAR",
                     Reply::json(lista(linha(10, 0, "", "", 17, "D", "2.5", 0) + "," +
                                       linha(0, 8, "ABC", "Sem codigo", 0, "A", "1", 0))));

    EXPECT_TRUE(atualizar());

    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_GE(contaLog("ABC"), 1u);
    EXPECT_EQ(valor(kDescontos), std::string("01234:000:003:S:00017:D:2.500:0,") + kOutroPrazo);
    EXPECT_EQ(valor(kGrupos), "5:Existente");
}

}  // namespace
}  // namespace talvery::sync::test
