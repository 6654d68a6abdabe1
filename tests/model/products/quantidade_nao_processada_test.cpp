// The quantity of finalised local sales the cloud has not accepted, on a small set of sales:
// which sales and items count, with which sign, and by stock location.
#include <gtest/gtest.h>

#include <string>

#include "model/products/produto_dao.hpp"
#include "products_database.hpp"

namespace talvery::model::test {
namespace {

// Sales 1 to 3 and 10 count (live, live with an accepted NFC-e, cancelled, with an NFC-e
// without status); 4 to 8 are left out (accepted by the cloud, not finalised, model "55", no
// model, NFC-e status "I"); 9 carries a cancellation flag that counts nothing.
constexpr const char* kVendas = R"sql(
insert into pedido (codi, situ, ven_cd_venda, ven_fl_pedido_finalizado, ven_ds_modelo) values
  ('1', null, null, 'S', '65'), ('2', '', 0, 'S', '65'), ('3', 'X', null, 'S', '65'),
  ('4', null, 77, 'S', '65'), ('5', null, null, 'N', '65'), ('6', null, null, 'S', '55'),
  ('7', null, null, 'S', null), ('8', null, null, 'S', '65'), ('9', 'C', null, 'S', '65'),
  ('10', null, null, 'S', '65');
insert into nfce (nfc_cd_pedido, nfc_fl_status) values ('2', 'A'), ('8', 'I'), ('10', null);
insert into produtos (idt, codpro) values
  (1, 'A0001'), (2, 'A0002'), (3, 'A0003'), (4, 'B0004'), (5, 'B0005'), (6, 'B0006'),
  (7, 'B0007'), (8, 'B0008'), (9, 'C0009'), (10, 'N0010'), (11, 'E0001');
insert into itemped (pedido, codpec, quant, vei_cd_estoque) values
  ('1', 'A0001', 2, 0), ('2', 'A0001', 3, 0),
  ('1', 'A0002', 2, 0), ('2', 'A0002', 3, 0), ('3', 'A0002', 1, 0),
  ('1', 'B0004', 1, 0), ('4', 'B0004', 10, 0),
  ('1', 'B0005', 1, 0), ('5', 'B0005', 10, 0),
  ('1', 'B0006', 1, 0), ('6', 'B0006', 10, 0),
  ('1', 'B0007', 1, 0), ('7', 'B0007', 10, 0),
  ('1', 'B0008', 1, 0), ('8', 'B0008', 10, 0),
  ('1', 'C0009', 1, 0), ('9', 'C0009', 10, 0),
  ('10', 'N0010', 4, 0),
  ('1', 'ZZZZZ', 5, 0),
  ('1', 'E0001', 2, 7), ('2', 'E0001', 3, 8);
)sql";

struct QuantidadeCase {
    const char* name;
    const char* code;
    int estoque;
    double expected;
};

void PrintTo(const QuantidadeCase& c, std::ostream* os) { *os << c.name; }

class QuantidadeNaoProcessadaTest : public ProductsDatabaseTest,
                                    public ::testing::WithParamInterface<QuantidadeCase> {};

TEST_P(QuantidadeNaoProcessadaTest, SumsTheUnsentItemsOfTheProduct) {
    conn_.exec(kVendas);
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(TProdutoDao::QuantidadeNaoProcessada(c.code, c.estoque), c.expected);
    // Every location's sum read at once gives the same figure.
    EXPECT_DOUBLE_EQ(TProdutoDao::QuantidadesNaoProcessadas(c.code).em(c.estoque), c.expected);
    if (c.estoque == 0) {
        // The same sum with, in the same statement, the code stored under a key.
        const CodigoENaoProcessada lido = TProdutoDao::CodigoEQuantidadeNaoProcessada(1, c.code);
        EXPECT_EQ(lido.armazenado, "A0001");
        EXPECT_DOUBLE_EQ(lido.naoProcessada, c.expected);
        EXPECT_EQ(TProdutoDao::CodigoEQuantidadeNaoProcessada(99, c.code).armazenado, "");
    }
    EXPECT_TRUE(log_.empty()) << log_.front();
}

INSTANTIATE_TEST_SUITE_P(
    Sales, QuantidadeNaoProcessadaTest,
    ::testing::Values(QuantidadeCase{"TwoLiveSalesCountMinus", "A0001", 0, -5},
                      QuantidadeCase{"ACancelledSaleCountsPlus", "A0002", 0, -4},
                      QuantidadeCase{"NoItemsGiveZero", "A0003", 0, 0},
                      QuantidadeCase{"NotASaleTheCloudAccepted", "B0004", 0, -1},
                      QuantidadeCase{"NotASaleNotFinalised", "B0005", 0, -1},
                      QuantidadeCase{"NotAModel55Sale", "B0006", 0, -1},
                      QuantidadeCase{"NotASaleWithoutModel", "B0007", 0, -1},
                      QuantidadeCase{"NotASaleWhoseNfceHasStatusI", "B0008", 0, -1},
                      QuantidadeCase{"AnotherCancellationFlagCountsNothing", "C0009", 0, -1},
                      QuantidadeCase{"AnNfceWithoutStatusCounts", "N0010", 0, -4},
                      QuantidadeCase{"NotAnItemWhoseCodeNamesNoProduct", "ZZZZZ", 0, 0},
                      QuantidadeCase{"OneStockLocation", "E0001", 7, -2},
                      QuantidadeCase{"AnotherStockLocation", "E0001", 8, -3},
                      QuantidadeCase{"StockZeroCountsEveryLocation", "E0001", 0, -5},
                      QuantidadeCase{"NegativeStockCountsEveryLocation", "E0001", -1, -5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::model::test
