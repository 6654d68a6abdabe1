// The customer-code width step on a site database: the width read from cli_cod_a as the
// database declares it, kept while it is 5 or 6 and read again while it is anything else.
#include "sync/customers/define_tamanho_campo_cliente.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/persistence/local_context.hpp"

#include "model/customers/cliente_bean.hpp"
#include "service/service_db_fixture.hpp"

namespace talvery::sync {
namespace {

constexpr const char* kLogLine = "FormataTamanhoCampoCliente";

struct WidthCase {
    const char* name;
    const char* columnType;  // cli_cod_a as the site declares it
    std::int32_t width;
    const char* noCustomer;  // FormataCodigoCliente("0") afterwards
    bool readAgain;          // the next run reads the catalogue again
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

class DefineTamanhoCampoClienteTest : public service::test::ServiceDbTest,
                                      public ::testing::WithParamInterface<WidthCase> {
  protected:
    void SetUp() override {
        ServiceDbTest::SetUp();
        connectDmp();
        // As the running service does, the data access works on the main data module's
        // connection.
        contexto_.emplace(h_.dmp.Conect, persistence::LogSink{});
        EsqueceTamanhoCampoCliente();
    }
    void TearDown() override {
        EsqueceTamanhoCampoCliente();
        contexto_.reset();
    }

    std::optional<persistence::ScopedLocalContext> contexto_;
};

TEST_P(DefineTamanhoCampoClienteTest, ReadsTheDeclaredWidthOfTheCustomerCode) {
    const auto& c = GetParam();
    conn_.exec(std::string("alter table clientes alter column cli_cod_a type ") + c.columnType);
    const Step passo = DefineTamanhoCampoCliente(h_.dmp);

    passo();
    EXPECT_EQ(model::TamanhoCodigoCliente, c.width);
    EXPECT_EQ(model::FormataCodigoCliente("0"), c.noCustomer);
    EXPECT_EQ(h_.countStartingWith(kLogLine), 1u);

    passo();
    EXPECT_EQ(model::TamanhoCodigoCliente, c.width);
    EXPECT_EQ(h_.countStartingWith(kLogLine), c.readAgain ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, DefineTamanhoCampoClienteTest,
    ::testing::Values(WidthCase{"Varchar5", "varchar(5)", 5, "00000", false},
                      WidthCase{"Varchar6", "varchar(6)", 6, "000000", false},
                      WidthCase{"Varchar8", "varchar(8)", 8, "00000000", true},
                      WidthCase{"NoDeclaredLength", "text", 0, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefineTamanhoCampoClienteTest, AKeptWidthIsReadAgainOnlyOnceForgotten) {
    const Step passo = DefineTamanhoCampoCliente(h_.dmp);
    passo();
    ASSERT_EQ(model::TamanhoCodigoCliente, 6);
    conn_.exec("alter table clientes alter column cli_cod_a type varchar(5)");
    passo();
    EXPECT_EQ(model::TamanhoCodigoCliente, 6);
    EsqueceTamanhoCampoCliente();
    passo();
    EXPECT_EQ(model::TamanhoCodigoCliente, 5);
}

}  // namespace
}  // namespace talvery::sync
