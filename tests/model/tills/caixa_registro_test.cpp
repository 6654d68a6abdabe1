// The till registration's listing on the program's own start-up path.
#include <gtest/gtest.h>

#include <string>

#include "app/aplicacao.hpp"
#include "model/tills/caixa_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

// The company fixture registers no till class: the program's own start-up does, and its main
// data module's connection and log carry the class-word query, translated.
class CaixaNoInicio : public CompanyDatabaseTest {};

TEST_F(CaixaNoInicio, TheListingRunsAfterTheServicesOwnRegistration) {
    conn_.exec(
        "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
        " (1, '2026-03-05', '1', '01', null), (2, '2026-03-05', '1', '02', 40)");
    conn_.exec(
        "insert into pedido (dtem, turno, pdv, vendedor)"
        " values ('2026-03-05', '1', '01', '700')");
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    aplicacao.dmp().Conect = db::Connection(params_);

    const auto caixas = TCaixaDao::getCaixasParaIncluirWeb(true);
    ASSERT_EQ(caixas.size(), 1u);
    EXPECT_EQ(caixas[0]->cai_ds_funcionario, "700");

    const std::string log = logsBelow(raiz.path());
    EXPECT_NE(log.find("from FECHACAIXA  where coalesce( FECHACAIXA.IDT  ,0) = 0 and exists"),
              std::string::npos);
    EXPECT_EQ(log.find("TCaixa"), std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
