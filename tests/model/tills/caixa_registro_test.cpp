// Registering a till (TCaixaDao::ConfirmaCaixaRegistrado): only the cloud identifier and the
// employee change, whatever the till program changed since the listing, and an empty employee
// leaves the stored one; an identifier below 1 registers nothing. And the till queries on the
// program's own start-up path.
#include <gtest/gtest.h>

#include <string>

#include "app/aplicacao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "model/tills/nota_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"
#include "tills_database.hpp"

namespace talvery::model::test {
namespace {

class CaixaRegistroTest : public TillsDatabaseTest {
  protected:
    // The till row as JSON without the two columns a registration writes.
    std::string resto(int key) {
        return scalar(
            "select (to_jsonb(f) - 'idt' - 'matricula')::text from fechacaixa f"
            " where cai_cd_caixa = " +
            std::to_string(key));
    }
};

TEST_F(CaixaRegistroTest, ATillClosedAfterTheListingKeepsItsClosing) {
    till(5, "01");
    conn_.exec(
        "insert into suprimento (dtmov, turno, codpdv, operador)"
        " values ('2026-03-05', '1', '01', '802')");
    const auto caixas = TCaixaDao::getCaixasParaIncluirWeb(true);
    ASSERT_EQ(caixas.size(), 1u);

    db::Connection pdv(params_);
    pdv.exec(
        "update fechacaixa set fechado = 'S', integracaoweb = 'S',"
        " cai_ts_fechamento = '2026-03-05 22:30:00' where cai_cd_caixa = 5");
    const std::string antes = resto(5);

    const TCaixa& listado = *caixas[0];
    EXPECT_TRUE(TCaixaDao::ConfirmaCaixaRegistrado(listado.cai_cd_caixa_referencia, 900,
                                                   listado.cai_ds_funcionario));
    EXPECT_EQ(resto(5), antes);
    EXPECT_EQ(scalar("select idt || '/' || matricula from fechacaixa where cai_cd_caixa = 5"),
              "900/802");
    EXPECT_EQ(scalar("select fechado || integracaoweb || cai_ts_fechamento from fechacaixa"
                     " where cai_cd_caixa = 5"),
              "SS2026-03-05 22:30:00");
    EXPECT_TRUE(TCaixaDao::getCaixasParaIncluirWeb(true).empty());
    ASSERT_EQ(logged("update FECHACAIXA").size(), 1u);
    EXPECT_NE(logged("update FECHACAIXA")[0].find("IDT  = 900"), std::string::npos)
        << logged("update FECHACAIXA")[0];
}

// A till listed without an employee names nobody: it keeps the operator it holds, or none.
TEST_F(CaixaRegistroTest, AnEmptyEmployeeLeavesTheStoredOneAsItIs) {
    till(5, "01", "null", "'55'");
    till(6, "02");
    EXPECT_TRUE(TCaixaDao::ConfirmaCaixaRegistrado(5, 900, ""));
    EXPECT_TRUE(TCaixaDao::ConfirmaCaixaRegistrado(6, 901, ""));
    EXPECT_EQ(scalar("select string_agg(idt || '/' || coalesce(matricula, '<null>'), ' '"
                     " order by cai_cd_caixa) from fechacaixa"),
              "900/55 901/<null>");
}

class IdentificadorInvalido : public CaixaRegistroTest,
                              public ::testing::WithParamInterface<int> {};

// A till "registered" under 0 would never be listed again and its loans never would be.
TEST_P(IdentificadorInvalido, WritesNothingAndTheTillStaysPending) {
    till(5, "01", "null", "'55'");
    conn_.exec(
        "insert into suprimento (dtmov, turno, codpdv, operador)"
        " values ('2026-03-05', '1', '01', '802')");
    const std::string antes = scalar("select to_jsonb(f)::text from fechacaixa f");

    EXPECT_FALSE(TCaixaDao::ConfirmaCaixaRegistrado(5, GetParam(), "802"));
    EXPECT_EQ(scalar("select to_jsonb(f)::text from fechacaixa f"), antes);
    EXPECT_EQ(TCaixaDao::getCaixasParaIncluirWeb(true).size(), 1u);
    EXPECT_TRUE(logged("update FECHACAIXA").empty());
}

INSTANTIATE_TEST_SUITE_P(Ids, IdentificadorInvalido, ::testing::Values(0, -1),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("Zero") : std::string("Negative");
                         });

// The company fixture registers no till class: the program's own start-up does, and its main
// data module's connection and log carry both class-word queries, translated.
class CaixaNoInicio : public CompanyDatabaseTest {};

TEST_F(CaixaNoInicio, BothClassWordQueriesRunAfterTheServicesOwnRegistration) {
    conn_.exec(
        "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
        " (1, '2026-03-05', '1', '01', null), (2, '2026-03-05', '1', '02', 40)");
    conn_.exec(
        "insert into pedido (dtem, turno, pdv, vendedor)"
        " values ('2026-03-05', '1', '01', '700')");
    conn_.exec(
        "insert into financeiro (codi, movto, turno, pdv, not_fl_tipo, not_fl_enviado)"
        " values (3, '2026-03-05', '1', '02', 'E', 'N')");
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    aplicacao.dmp().Conect = db::Connection(params_);

    const auto caixas = TCaixaDao::getCaixasParaIncluirWeb(true);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0]->cai_ds_funcionario, "700");
    const auto emprestimos = TNotaDao::ConsultarEmprestimosPendentes();
    ASSERT_EQ(emprestimos.size(), 1u);
    EXPECT_EQ(emprestimos[0]->not_cd_referencia, 3);

    const std::string log = logsBelow(raiz.path());
    EXPECT_NE(log.find("from FECHACAIXA  where coalesce( FECHACAIXA.IDT  ,0) = 0 and exists"),
              std::string::npos);
    EXPECT_NE(log.find("select FINANCEIRO.*  from FINANCEIRO  where"), std::string::npos);
    EXPECT_NE(log.find("Emprestimo Pendentes:1"), std::string::npos);
    EXPECT_EQ(log.find("TCaixa"), std::string::npos);
    EXPECT_EQ(log.find("TNota"), std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
