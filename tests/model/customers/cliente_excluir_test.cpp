// The key record's removal of a customer: its rows in the six child tables go by its code, the
// fingerprint records of its drivers with them, then its own row by identifier; another customer
// sharing a term and a product keeps everything.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/aplicacao.hpp"
#include "customers_database.hpp"
#include "framework/persistence/registry.hpp"
#include "model/customers/cliente_dao.hpp"
#include "platform/database/connection.hpp"

namespace talvery::model::test {
namespace {

struct ExcluirCase {
    const char* name;
    // Chosen apart from the code so that the two keys of the removal can disagree.
    std::int32_t idt;  // the object's identifier; its code is always 00010
    bool excluido;     // the result, and whether the customer row is gone
};

class ClienteExcluirTest : public CustomersDatabaseTest {
  protected:
    void SetUp() override {
        CustomersDatabaseTest::SetUp();
        // The classes as the running program registers them.
        app::registrarEntidades(persistence::EntityRegistry::global());
        // Customer 00010 is the one removed. Customer 00020 has rows in the same tables and shares
        // product 04711 and term P30, so a delete that went by product or term instead of by
        // customer would change its counts.
        conn_.exec("insert into clientes (idt, cli_cod_a) values (10, '00010'), (20, '00020')");
        conn_.exec(
            "insert into clientes_produtos (cliente, codpro) values ('00010', '04711'),"
            " ('00010', '04712'), ('00020', '04711')");
        conn_.exec(
            "insert into cliente_veiculo_motorista values (801, 901, 'ABC1234', '00010', 1),"
            " (802, 902, 'XYZ9876', '00020', 3)");
        conn_.exec(
            "insert into cliente_veiculo_produto values (811, 901, 'ABC1234', '00010', '04711'),"
            " (812, 902, 'XYZ9876', '00020', '04711')");
        // The second vehicle of 00010 was made on the site: no cloud identifier.
        conn_.exec(
            "insert into agregado (agregado, codcf, clv_cd_cliente_veiculo) values"
            " ('ABC1234', '00010', 901), ('SIT0001', '00010', null), ('XYZ9876', '00020', 902)");
        conn_.exec(
            "insert into cliente_motorista (idt, nome, codigo_cliente, codigo_motorista) values"
            " (1, 'Ana', '00010', 1), (2, 'Bia', '00010', 2), (3, 'Caio', '00020', 3)");
        conn_.exec(
            "insert into biometria values (100, 'd', 1, 1, 1), (101, 'd', 2, 1, 1),"
            " (102, 'd', 1, 1, 2), (300, 'd', 1, 1, 3)");
        conn_.exec(
            "insert into clientes_prazo (cliente, codpra) values ('00010', 'P30'),"
            " ('00010', 'P60'), ('00020', 'P30')");
    }

    // Per table, the rows naming the customer's code; fingerprints: of the drivers it had.
    std::vector<std::string> linhas(const std::string& codigo) {
        // The code is pasted into the SQL as a quoted literal, which suits the two fixed codes
        // used in this file; one containing a quote would break the statements.
        const std::string c = "'" + codigo + "'";
        // The driver numbers are written out instead of being read from `cliente_motorista`,
        // because the removal deletes those rows. A count joined through them would be 0 even if
        // the fingerprints had stayed behind.
        const std::string motoristas = codigo == "00010" ? "1, 2" : "3";
        // Each count carries a label, so a failed comparison of two lists shows which table
        // differs. The order matters as well: callers compare whole lists, and one reads the first
        // entry by its index.
        return {
            "produtos " + value("select count(*) from clientes_produtos where trim(cliente) = " + c),
            "motoristas de veiculo " +
                value("select count(*) from cliente_veiculo_motorista where "
                      "cvm_ds_cliente_referencia = " + c),
            "produtos de veiculo " +
                value("select count(*) from cliente_veiculo_produto where "
                      "cvp_ds_cliente_referencia = " + c),
            "veiculos " + value("select count(*) from agregado where codcf = " + c),
            "motoristas " + value("select count(*) from cliente_motorista where codigo_cliente = " + c),
            "biometrias " +
                value("select count(*) from biometria where bio_cd_registro in (" + motoristas +
                      ")"),
            "prazos " + value("select count(*) from clientes_prazo where trim(cliente) = " + c),
        };
    }
};

class ClienteExcluir : public ClienteExcluirTest,
                       public ::testing::WithParamInterface<ExcluirCase> {};

TEST_P(ClienteExcluir, TakesTheChildRowsByCodeAndTheRowByIdentifier) {
    // Taken before the removal and compared afterwards, so the other customer's expected counts
    // need not be spelled out.
    const auto outroAntes = linhas("00020");
    const std::vector<std::string> vazio{"produtos 0", "motoristas de veiculo 0",
                                         "produtos de veiculo 0", "veiculos 0", "motoristas 0",
                                         "biometrias 0", "prazos 0"};
    // Guards the check after the removal: if the set-up had stored nothing for this customer,
    // finding nothing later would prove nothing.
    ASSERT_NE(linhas("00010"), vazio);

    TCliente cliente;
    cliente.cli_cd_cliente = GetParam().idt;
    // The code selects the child rows and the identifier selects the customer's own row, so both
    // have to be set.
    cliente.cli_ds_referencia = "00010";
    bool result = false;
    {
        // The removal runs inside a transaction that is committed before the block ends, so the
        // counts below see its final state.
        db::Transaction tx(conn_);
        result = TClienteDao::excluir(cliente);
        tx.commit();
    }

    EXPECT_EQ(result, GetParam().excluido);
    // Expected in both cases. With identifier 99 no customer row matches and the result is false,
    // yet the child rows of 00010 are gone, because they are found by code alone.
    EXPECT_EQ(linhas("00010"), vazio);
    EXPECT_EQ(linhas("00020"), outroAntes);
    // With identifier 99 the row of customer 10 has to remain, even though the object carried its
    // code.
    EXPECT_EQ(count("clientes", "idt = 10"), GetParam().excluido ? 0 : 1);
    EXPECT_EQ(count("clientes", "idt = 20"), 1);
}

INSTANTIATE_TEST_SUITE_P(Customers, ClienteExcluir,
                         ::testing::Values(ExcluirCase{"StoredCustomer", 10, true},
                                           ExcluirCase{"IdentifierNoRowHas", 99, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClienteExcluirTest, TheListFormStaysTheGenericOne) {
    TClienteDao::List lista;
    lista.push_back(std::make_unique<TCliente>());
    // Only the identifier is set, which is enough here because the list form deletes by it and
    // does not need the code.
    lista.back()->cli_cd_cliente = 20;
    EXPECT_TRUE(TClienteDao::excluir(lista));
    EXPECT_EQ(count("clientes", "idt = 20"), 0);
    // Entry 0 is the product count. Customer 00020 had one product row, and it is still there
    // after its own row has gone, unlike with the removal of a single object.
    EXPECT_EQ(linhas("00020")[0], "produtos 1") << "the list form removes the rows only";
}

}  // namespace
}  // namespace talvery::model::test
