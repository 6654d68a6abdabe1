// A customer's payment-term links and agreed products through their data-access classes on the
// site schema: replaced per customer, removed per term and per product, and the product-code
// rule on every write, also over the char(n) key columns older site databases have.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "customers_database.hpp"
#include "model/customers/cliente_prazo_dao.hpp"
#include "model/customers/cliente_produto_dao.hpp"
#include "support/case_name.hpp"

namespace talvery::model::test {
namespace {

// Builds one customer-to-term link. The three arguments fill the fields the tests query by or
// compare after a read, while the other fields get fixed non-default values. The fixture writes
// these links, and produto()'s products, through the data-access classes before each test, so each
// test starts from the same five links and five products and checks its deletes by counting what
// is left.
std::unique_ptr<TClientePrazo> prazo(std::string cliente, std::string codpra,
                                     std::string principal = "N") {
    auto p = std::make_unique<TClientePrazo>();
    p->clp_ds_cliente_referencia = std::move(cliente);
    p->pra_ds_referencia = std::move(codpra);
    p->clp_fl_principal = std::move(principal);
    // Set away from the defaults on purpose: the read-back test expects 0, false and an empty
    // string in these three, which would prove nothing if the written link already held them.
    p->clp_cd_prazo = 77;
    p->clp_bl_principal = true;
    p->unidades = "1, 2";
    return p;
}

std::unique_ptr<TClienteProduto> produto(std::string cliente, std::string referencia) {
    auto p = std::make_unique<TClienteProduto>();
    p->cli_ds_referencia = std::move(cliente);
    // Goes through the setter, not the field, so the product-code rule applies: "004711" is held
    // as "04711", while a shorter code such as "A'B" stays as written.
    p->setProDsReferencia(std::move(referencia));
    return p;
}

// Key columns as text of varying width, or of fixed width as older site databases have them.
class PrazoProdutoDaoTest : public CustomersDatabaseTest,
                            public ::testing::WithParamInterface<bool> {
  protected:
    // The base set-up must run first, since the statements here need its connection and tables.
    // The columns are altered before the rows go in, so the inserts themselves run against the
    // fixed-width keys too.
    void SetUp() override {
        CustomersDatabaseTest::SetUp();
        // char(n) pads a shorter value with blanks, '00010' to eight characters, which is why the
        // counts in the tests compare trim(column).
        if (GetParam()) {
            conn_.exec(
                "alter table clientes_prazo alter column cliente type char(8),"
                " alter column codpra type char(6)");
            conn_.exec(
                "alter table clientes_produtos alter column cliente type char(8),"
                " alter column codpro type char(8)");
        }
        TClientePrazoDao::List prazos;
        // P30 belongs to two customers, so removal by customer and removal by term hit different
        // rows. The last link has a quote in both of its keys.
        prazos.push_back(prazo("00010", "P30", "S"));
        prazos.push_back(prazo("00010", "P60"));
        prazos.push_back(prazo("00020", "P30"));
        prazos.push_back(prazo("00020", "P90"));
        prazos.push_back(prazo("O'B", "P'Q"));
        TClientePrazoDao::incluir(prazos, false);
        TClienteProdutoDao::List produtos;
        produtos.push_back(produto("00010", "004711"));
        produtos.push_back(produto("00010", "004712"));
        produtos.push_back(produto("00020", "004711"));
        produtos.push_back(produto("00020", "A'B"));
        // This code is what "A'B" becomes if its quote is doubled once too often, so a delete that
        // does so would hit this row instead.
        produtos.push_back(produto("00020", "A''B"));
        TClienteProdutoDao::incluir(produtos, false);
    }
};

TEST_P(PrazoProdutoDaoTest, TermsReplacedPerCustomerKeepTheOtherCustomersRows) {
    TClientePrazoDao::excluirListaPorCliente("00010");
    TClientePrazoDao::List novos;
    novos.push_back(prazo("00010", "P30"));
    TClientePrazoDao::incluir(novos, false);

    EXPECT_EQ(count("clientes_prazo", "trim(cliente) = '00010'"), 1);
    EXPECT_EQ(count("clientes_prazo", "trim(cliente) = '00020'"), 2);
    // Five links less the two of 00010 plus the one written again.
    EXPECT_EQ(count("clientes_prazo"), 4) << "nothing multiplies";

    TClientePrazoDao::excluirListaPorCliente("O'B");
    EXPECT_EQ(count("clientes_prazo", "trim(cliente) = 'O''B'"), 0);
    EXPECT_EQ(count("clientes_prazo"), 3);
}

TEST_P(PrazoProdutoDaoTest, OneTermRemovedFromEveryCustomer) {
    TClientePrazoDao::excluirListaPorPrazo("P30");
    EXPECT_EQ(count("clientes_prazo", "trim(codpra) = 'P30'"), 0);
    // P30 was linked to 00010 and 00020, so five links become three; removing P'Q then leaves P60
    // and P90.
    EXPECT_EQ(count("clientes_prazo"), 3);
    TClientePrazoDao::excluirListaPorPrazo("P'Q");
    EXPECT_EQ(count("clientes_prazo"), 2);
}

TEST_P(PrazoProdutoDaoTest, ALinkReadBackCarriesOnlyItsMappedProperties) {
    const auto lidos = TClientePrazoDao::getPrazoPorPrazo("P30");
    ASSERT_EQ(lidos.size(), 2u);
    // The order of the rows is left open, so each link is checked by its own customer. The
    // comparisons are exact: in the fixed-width run a code read with its padding blanks would
    // fail.
    for (const auto& p : lidos) {
        EXPECT_EQ(p->pra_ds_referencia, "P30");
        EXPECT_TRUE(p->clp_ds_cliente_referencia == "00010" ||
                    p->clp_ds_cliente_referencia == "00020");
        EXPECT_EQ(p->clp_fl_principal, p->clp_ds_cliente_referencia == "00010" ? "S" : "N");
        EXPECT_EQ(p->clp_cd_prazo, 0);
        EXPECT_FALSE(p->clp_bl_principal);
        EXPECT_TRUE(p->unidades.empty());
    }
    EXPECT_EQ(TClientePrazoDao::getPrazoPorCliente("O'B").size(), 1u);
}

TEST_P(PrazoProdutoDaoTest, AgreedProductsReplacedPerCustomerAndRemovedPerProduct) {
    const auto lidos = TClienteProdutoDao::getProdutoPorCliente("00010");
    ASSERT_EQ(lidos.size(), 2u);
    for (const auto& p : lidos) {
        EXPECT_TRUE(p->pro_ds_referencia == "04711" || p->pro_ds_referencia == "04712");
        EXPECT_EQ(p->cli_ds_referencia, "00010");
        EXPECT_EQ(p->clp_cd_produto, 0);
    }

    // Removal takes the code as it is held, not as it was written: "04711" finds the rows written
    // as "004711", one for each customer, and five become three.
    TClienteProdutoDao::excluirListaPorProduto("04711");
    EXPECT_EQ(count("clientes_produtos", "trim(codpro) = '04711'"), 0);
    EXPECT_EQ(count("clientes_produtos"), 3);

    TClienteProdutoDao::excluirListaPorProduto("A'B");
    // Each quote is doubled in the SQL literal, so 'A''''B' stands for A''B, the neighbour that
    // must outlive the removal of A'B.
    EXPECT_EQ(count("clientes_produtos", "trim(codpro) = 'A''''B'"), 1)
        << "a code holding a quote matches only itself";
    EXPECT_EQ(count("clientes_produtos"), 2);

    TClienteProdutoDao::excluirListaPorCliente("00020");
    EXPECT_EQ(count("clientes_produtos", "trim(cliente) = '00020'"), 0);
    // The row left is 04712 of customer 00010.
    EXPECT_EQ(count("clientes_produtos"), 1);
}

// Bool() runs each test of the fixture twice, with false for the text columns and true for the
// char(n) ones.
INSTANTIATE_TEST_SUITE_P(KeyColumns, PrazoProdutoDaoTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "FixedWidth" : "VaryingWidth");
                         });

// The product code as the product record forms it, on every write.
struct CodigoCase {
    const char* written;
    const char* held;
};

// The length decides, not the character dropped: "004711" and "A04711" both become "04711", while
// codes of five, seven or no characters stay whole.
const CodigoCase kCodigos[] = {
    {"004711", "04711"}, {"A04711", "04711"}, {"04711", "04711"}, {"0047110", "0047110"}, {"", ""},
};

class CodigoProdutoTest : public ::testing::TestWithParam<CodigoCase> {};

TEST_P(CodigoProdutoTest, SixCharactersLoseTheFirstAndWritingAgainKeepsIt) {
    TClienteProduto p;
    p.setProDsReferencia(GetParam().written);
    EXPECT_EQ(p.pro_ds_referencia, GetParam().held);
    // The held code is written back: "04711" now has five characters, so nothing more may be cut.
    p.setProDsReferencia(p.pro_ds_referencia);
    EXPECT_EQ(p.pro_ds_referencia, GetParam().held) << "written twice";
    const TClienteProduto copia(p.AsJsonObject());
    EXPECT_EQ(copia.pro_ds_referencia, GetParam().held) << "copied through its JSON form";
}

INSTANTIATE_TEST_SUITE_P(Codes, CodigoProdutoTest, ::testing::ValuesIn(kCodigos),
                         [](const ::testing::TestParamInfo<CodigoCase>& info) {
                             // GoogleTest needs a distinct, valid name for each case, and the last
                             // code is empty, so the index goes in along with the code.
                             return talvery::test::indexedName(info.index, info.param.written);
                         });

}  // namespace
}  // namespace talvery::model::test
