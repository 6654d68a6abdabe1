// The start-up path: the application built as main builds it registers the scheduled-price,
// instalment and price-change classes, so their lookups reach the server as their tables.
#include <gtest/gtest.h>

#include <string>

#include "model/prices/prazo_parcelamento_dao.hpp"
#include "model/prices/preco_programado_dao.hpp"
#include "model/prices/troca_preco_dao.hpp"
#include "startup_fixture.hpp"

namespace talvery::model::test {
namespace {

TEST_F(PricesStartUp, TheApplicationTranslatesTheScheduledPriceLookups) {
    iniciar({"ucPrazoParcelamento.TPrazoParcelamento", "ucTrocaPreco.TTrocaPreco",
             "ucBico.TBico"});
    conn_.exec(
        "insert into preco_programado (controle, idt, codpro, preco_previsto, situ, autorizada) "
        "values (3, 100, '00007', 5.199, 'N', 'S'), (4, 100, '00008', 6.25, 'N', 'S')");
    conn_.exec("insert into bombas (idt, codpro, codcb, preco) values (21, '00008', '01', 6)");
    EXPECT_EQ(TPrecoProgramadoDao::ReadIDT_Produto(100, "00008")->controle, 4);
    EXPECT_EQ(TTrocaPrecoDao::getTrocas().size(), 1u);
    EXPECT_TRUE(TPrazoParcelamentoDao::getPrazoPorPrazo(7).empty());
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].find("FROM preco_programado   WHERE idt = 100 and codpro = '00008'"),
              std::string::npos)
        << log[0];
    EXPECT_NE(log[1].find("FROM PRECO_PROGRAMADO, BOMBAS"), std::string::npos) << log[1];
    EXPECT_NE(log[2].find("from PRAZO_PARCELAMENTO"), std::string::npos) << log[2];
}

}  // namespace
}  // namespace talvery::model::test
