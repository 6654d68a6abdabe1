// The start-up path: the application built as main builds it registers the special-price and
// price-change classes, so their class words reach the server as their tables.
#include <gtest/gtest.h>

#include "model/prices/preco_especial_individual_dao.hpp"
#include "startup_fixture.hpp"

namespace talvery::model::test {
namespace {

TEST_F(PricesStartUp, TheApplicationTranslatesTheSpecialPriceClassWords) {
    iniciar({"ucPrecoEspecialIndividual.TPrecoEspecialIndividual",
             "ucPrecoProgramado.TPrecoProgramado", "ucAlteraPreco.TAlteraPreco",
             "ucAlteraPrecoProduto.TAlteraPrecoProduto"});
    conn_.exec(
        "insert into preco_especial_individual (codcli, codpro, preco) values "
        "('00042', '00007', 1), ('00043', '00008', 2)");
    TPrecoEspecialIndividualDao::excluirListaPorProduto("00007");
    EXPECT_EQ(count("preco_especial_individual"), 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "delete   from PRECO_ESPECIAL_INDIVIDUAL   where CODPRO  = '00007' ");
}

}  // namespace
}  // namespace talvery::model::test
