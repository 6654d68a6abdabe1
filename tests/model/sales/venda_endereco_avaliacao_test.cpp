// The two records around a sale against the tables the base and the script lists build: the
// delivery address the sales upload sends (readPorPedido's decision, one table) and the
// ratings' table, and the address read after the program's own start-up registration.
#include <gtest/gtest.h>

#include <string>

#include "app/aplicacao.hpp"
#include "json/json.hpp"
#include "model/customers/registry.hpp"
#include "model/sales/venda_endereco_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"

namespace talvery::model::test {
namespace {

// The address query names the customer class: register its domain too.
class EnderecoAvaliacaoTest : public SalesDatabaseTest {
  protected:
    void SetUp() override {
        SalesDatabaseTest::SetUp();
        registerCustomerEntities(persistence::EntityRegistry::global());
    }
};

std::string literal(const char* v) { return v ? "'" + std::string(v) + "'" : "null"; }

// ---- the delivery address

struct Endereco {
    const char* name;
    bool clienteCadastrado;  // the sale's customer is among CLIENTES
    const char* cgccpf;      // the customer's CPF or CNPJ
    bool comEndereco;        // the sale has an address row
    const char* cnpjCpf;     // the address's CPF or CNPJ
    bool enviado;            // readPorPedido returns the address
};

void PrintTo(const Endereco& e, std::ostream* os) { *os << e.name; }

class EnderecoTest : public EnderecoAvaliacaoTest,
                     public ::testing::WithParamInterface<Endereco> {};

TEST_P(EnderecoTest, GoesUpOnlyWithACpfOrCnpjOfItsOwn) {
    const Endereco& e = GetParam();
    conn_.exec("insert into pedido (codi, clie) values ('1', 'C0001')");
    if (e.clienteCadastrado) {
        conn_.exec("insert into clientes (idt, cli_cod_a, cgccpf) values (1, 'C0001', " +
                   literal(e.cgccpf) + ")");
    }
    if (e.comEndereco) {
        conn_.exec("insert into pedido_endereco (pee_ds_pedido, pee_ds_cep, pee_ds_bairro,"
                   " pee_cd_cidade, pee_ds_uf, pee_ds_endereco, pee_ds_numero, pee_ds_cnpj_cpf,"
                   " pee_ds_cliente_nome, pee_ds_telefone) values ('1', '01001-000', '', 0,"
                   " 'SP  ', 'Rua A', '10', " +
                   literal(e.cnpjCpf) + ", 'Maria', '11 5555-0000')");
    }
    const auto endereco = TVendaEnderecoDao::readPorPedido("1");
    if (!e.enviado) {
        EXPECT_EQ(endereco->pee_ds_pedido, "");
        EXPECT_EQ(endereco->pee_ds_cnpj_cpf, "");
        return;
    }
    // A zero city and empty texts are left out; the two unstored properties never show. The
    // transport form writes "/" as "\/".
    std::string cnpjCpf;
    for (const char c : std::string(e.cnpjCpf)) {
        cnpjCpf += c == '/' ? std::string("\\/") : std::string(1, c);
    }
    EXPECT_EQ(json::write(endereco->AsJsonObject()),
              std::string("{\"PEE_DS_PEDIDO\":\"1\",\"PEE_DS_CEP\":\"01001-000\","
                          "\"PEE_DS_UF\":\"SP\",\"PEE_DS_ENDERECO\":\"Rua A\","
                          "\"PEE_DS_NUMERO\":\"10\",\"PEE_DS_CNPJ_CPF\":\"") +
                  cnpjCpf +
                  "\",\"PEE_DS_CLIENTE_NOME\":\"Maria\",\"PEE_DS_TELEFONE\":\"11 5555-0000\"}");
}

INSTANTIATE_TEST_SUITE_P(
    Enderecos, EnderecoTest,
    ::testing::Values(
        Endereco{"NoAddressRow", true, "111.222.333-44", false, nullptr, false},
        Endereco{"NullCpf", true, "111.222.333-44", true, nullptr, false},
        Endereco{"EmptyCpf", true, "111.222.333-44", true, "", false},
        Endereco{"TheCustomersOwn", true, "111.222.333-44", true, "111.222.333-44", false},
        Endereco{"SameDigitsOtherPunctuation", true, "111.222.333-44", true, "11122233344",
                 true},
        Endereco{"CustomerNotInClientes", false, nullptr, true, "55.666.777/0001-88", false},
        Endereco{"CustomerWithoutCpf", true, nullptr, true, "55.666.777/0001-88", false},
        Endereco{"AnAddresseeOfItsOwn", true, "111.222.333-44", true, "55.666.777/0001-88",
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// The sale's code is one value, and the statement reaches the server with its class words
// resolved.
TEST_F(EnderecoAvaliacaoTest, TheAddressLookupIsLoggedTranslated) {
    conn_.exec("insert into pedido (codi, clie) values ('1''2', 'C1');"
               "insert into clientes (idt, cli_cod_a, cgccpf) values (1, 'C1', 'A');"
               "insert into pedido_endereco (pee_ds_pedido, pee_ds_cnpj_cpf) values ('1''2', 'B')");
    EXPECT_EQ(TVendaEnderecoDao::readPorPedido("1'2")->pee_ds_pedido, "1'2");
    EXPECT_EQ(TVendaEnderecoDao::readPorPedido("1' or '1'='1")->pee_ds_pedido, "");
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_NE(log_[0].find("select pedido_endereco.*  from pedido_endereco   inner join PEDIDO  on"
                           " PEDIDO.CODI  = pedido_endereco.pee_ds_pedido   inner join CLIENTES "
                           " on PEDIDO.CLIE  = CLIENTES.CLI_COD_A   where"
                           " pedido_endereco.pee_ds_pedido  = '1''2'"),
              std::string::npos)
        << log_[0];
    EXPECT_NE(log_[0].find("pedido_endereco.pee_ds_cnpj_cpf  <> CLIENTES.cgccpf"),
              std::string::npos);
}

// ---- the ratings

// The table refuses a rating of a sale that does not exist, one without a rating, and
// starts a rating as not uploaded.
TEST_F(EnderecoAvaliacaoTest, TheRatingTableKeepsItsShape) {
    EXPECT_THROW(conn_.exec("insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao)"
                            " values ('77', 5)"),
                 std::exception);
    conn_.exec("insert into pedido (codi) values ('77')");
    EXPECT_THROW(conn_.exec("insert into venda_avaliacao (vda_ds_pedido) values ('77')"),
                 std::exception);
    conn_.exec("insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values ('77', 5)");
    EXPECT_EQ(scalar("select vda_bl_integrada from venda_avaliacao"), "f");
    // Sales not yet accepted all hold 0 as their cloud id: nothing ties ratings to it.
    conn_.exec("insert into pedido (codi, ven_cd_venda) values ('78', 0), ('79', 0);"
               "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao, vda_cd_venda)"
               " values ('78', 1, 0), ('79', 2, 0)");
    EXPECT_EQ(count("venda_avaliacao"), 3);
}

// The company fixture registers no sales or customer class: the program's own start-up does,
// and its main data module's connection and log carry the address lookup.
class EnderecoNoInicio : public CompanyDatabaseTest {};

TEST_F(EnderecoNoInicio, ReachesTheServerTranslatedAfterTheServicesOwnRegistration) {
    conn_.exec("insert into pedido (codi, clie) values ('1', 'C1');"
               "insert into clientes (idt, cli_cod_a, cgccpf) values (1, 'C1', 'A');"
               "insert into pedido_endereco (pee_ds_pedido, pee_ds_cnpj_cpf) values ('1', 'B')");
    service::test::TempRoot raiz;
    app::Aplicacao aplicacao(raiz.path(), service::ProcessEnd([](int) {}));
    aplicacao.dmp().Conect = db::Connection(params_);

    EXPECT_EQ(TVendaEnderecoDao::readPorPedido("1")->pee_ds_cnpj_cpf, "B");
    EXPECT_NE(logsBelow(raiz.path()).find("inner join CLIENTES  on PEDIDO.CLIE  ="
                                          " CLIENTES.CLI_COD_A"),
              std::string::npos);
}

}  // namespace
}  // namespace talvery::model::test
