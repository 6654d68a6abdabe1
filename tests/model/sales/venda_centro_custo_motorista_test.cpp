// The cost centre and the driver of a sale (readPorPedido of both data-access classes) against
// the tables the script lists build: no row, empty or padded values, several rows for one
// sale, a code shorter than the char(8) column, and codes holding quotes or backslashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/sales/venda_centro_custo_dao.hpp"
#include "model/sales/venda_motorista_dao.hpp"
#include "sales_database.hpp"

namespace talvery::model::test {
namespace {

// Runs the two reads by sale code on rows each case inserts and compares the result with the
// case's expected values. The parameterized tests store these sales first, since both tables
// refuse a row whose sale is missing, then add the case's rows, then read. A sale without rows
// must give an object with empty values, not null. 'O' is a sale of its own, so a code cut at its
// quote would find the wrong row.
constexpr const char* kPedidos =
    "insert into pedido (codi) values ('00000010'), ('00000011'), ('00000012'), ('ABC'),"
    " ('O''1'), ('B\\1'), ('O')";

struct MotoristaCase {
    std::string name;
    // Goes to the read as it stands, so a quote is single here but doubled in linhas, which is
    // pasted into the SQL: O'1 here, 'O''1' there.
    std::string pedido;
    const char* linhas;  // rows of venda_motorista; empty: none
    std::string motorista;
};

class MotoristaTest : public SalesDatabaseTest,
                      public ::testing::WithParamInterface<MotoristaCase> {};

TEST_P(MotoristaTest, TheFirstRowOrEmptyValues) {
    conn_.exec(kPedidos);
    const auto& c = GetParam();
    if (*c.linhas) {
        conn_.exec(std::string("insert into venda_motorista (vmo_ds_pedido, vmo_ds_motorista)"
                               " values ") +
                   c.linhas);
    }
    const auto m = TVendaMotoristaDao::readPorPedido(c.pedido);
    ASSERT_NE(m, nullptr);
    // Null and blank names both read as empty, and only the outer spaces are cut: '  JOSE DA SILVA
    // ' gives JOSE DA SILVA.
    EXPECT_EQ(m->vmo_ds_motorista, c.motorista);
    if (c.motorista.empty() && !*c.linhas) {
        EXPECT_EQ(m->vmo_cd_venda_motorista, 0);
        EXPECT_EQ(m->vmo_ds_pedido, "");
    }
}

// In Injected the whole text is the code. No sale has that code, so RUI, the driver of sale O,
// must not come back.
INSTANTIATE_TEST_SUITE_P(
    Rows, MotoristaTest,
    ::testing::Values(
        MotoristaCase{"NoRow", "00000010", "('00000011', 'JOSE')", ""},
        MotoristaCase{"NullName", "00000010", "('00000010', null)", ""},
        MotoristaCase{"BlankName", "00000010", "('00000010', '   ')", ""},
        MotoristaCase{"Padded", "00000010", "('00000010', '  JOSE DA SILVA ')", "JOSE DA SILVA"},
        MotoristaCase{"ShortCode", "ABC", "('ABC', 'ANA')", "ANA"},
        MotoristaCase{"Quote", "O'1", "('O''1', 'ANA'), ('O', 'RUI')", "ANA"},
        MotoristaCase{"Backslash", "B\\1", "('B\\1', 'ANA'), ('O', 'RUI')", "ANA"},
        MotoristaCase{"Injected", "O' or '1'='1", "('O', 'RUI')", ""}),
    [](const auto& info) { return info.param.name; });

struct CentroCase {
    std::string name;
    std::string pedido;
    const char* linhas;
    std::vector<int> aceitos;  // any of these; {0}: empty values
};

class CentroCustoTest : public SalesDatabaseTest,
                        public ::testing::WithParamInterface<CentroCase> {};

TEST_P(CentroCustoTest, TheFirstRowOrEmptyValues) {
    conn_.exec(kPedidos);
    const auto& c = GetParam();
    // Runs whatever linhas holds, so a case needs at least one row here; NoRow gives its row to
    // another sale.
    conn_.exec(std::string("insert into venda_centro_custo (vcc_ds_pedido,"
                           " vcc_cd_cliente_centro_custo) values ") +
               c.linhas);
    const auto cc = TVendaCentroCustoDao::readPorPedido(c.pedido);
    ASSERT_NE(cc, nullptr);
    EXPECT_NE(std::find(c.aceitos.begin(), c.aceitos.end(), cc->vcc_cd_cliente_centro_custo),
              c.aceitos.end())
        << cc->vcc_cd_cliente_centro_custo;
    if (c.aceitos == std::vector<int>{0}) {
        EXPECT_EQ(cc->vcc_cd_venda_centro_custo, 0);
        EXPECT_EQ(cc->vcc_ds_pedido, "");
    } else {
        // The insert names no key, so a value above 0 shows that a stored row was read; empty
        // values carry 0.
        EXPECT_GT(cc->vcc_cd_venda_centro_custo, 0);
        // ABC must come back without the blanks that fill it up to char(8).
        EXPECT_EQ(cc->vcc_ds_pedido, c.pedido);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CentroCustoTest,
    ::testing::Values(CentroCase{"NoRow", "00000010", "('00000011', 5)", {0}},
                      CentroCase{"OneRow", "00000010", "('00000010', 5), ('00000011', 6)", {5}},
                      CentroCase{"TwoRows", "00000010", "('00000010', 5), ('00000010', 6)", {5, 6}},
                      CentroCase{"ShortCode", "ABC", "('ABC', 9)", {9}},
                      CentroCase{"Quote", "O'1", "('O''1', 3), ('O', 4)", {3}},
                      CentroCase{"Backslash", "B\\1", "('B\\1', 3), ('O', 4)", {3}}),
    [](const auto& info) { return info.param.name; });

// The tables hold only rows of sales that exist.
TEST_F(SalesDatabaseTest, ACostCentreOrDriverNeedsItsSale) {
    EXPECT_THROW(conn_.exec("insert into venda_centro_custo (vcc_ds_pedido,"
                            " vcc_cd_cliente_centro_custo) values ('00000099', 1)"),
                 std::exception);
    // A null driver name is accepted, as the NullName case shows, so the refusal here comes from
    // the missing sale.
    EXPECT_THROW(conn_.exec("insert into venda_motorista (vmo_ds_pedido) values ('00000099')"),
                 std::exception);
}

}  // namespace
}  // namespace talvery::model::test
