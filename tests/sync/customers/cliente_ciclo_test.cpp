// The customer download through the running program: a cycle whose customer comparison lists a
// new customer stores it with its vehicles and special prices, through the step the
// composition root assigns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sync/common/cycle_fixture.hpp"
#include "sync/customers/cliente_resposta.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class ClienteCicloTest : public CycleTest {};

TEST_F(ClienteCicloTest, ACycleStoresANewCustomerWithItsVehiclesAndSpecialPrices) {
    criar();
    standin.route("POST", "CLIENTE/CONSULTAR/PDV",
                  Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                              R"("cli_ds_md5":"md5-do-cliente-10"}],"ITENS_EXCLUIDOS":[]})"));
    standin.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(resposta()));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(standin.count("POST", "CLIENTE/CONSULTAR_PDV"), 1u);
    EXPECT_EQ(scalar("select cli_cod_a || ' ' || cli_nome_a || ' ' || cli_ds_md5 from clientes "
                     "where idt = 10"),
              "012345 Posto Amigo md5-do-cliente-10");
    EXPECT_EQ(scalar("select agregado from agregado where codcf = '012345'"), "ABC1234");
    EXPECT_EQ(scalar("select codpro || ' ' || preco from preco_especial_individual "
                     "where codcli = '012345'"),
              "00017 5.4900");
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "cliente_consultar_item não disponível"), 0u);
    EXPECT_EQ(ocorrencias(log, "senha-do-motorista-701"), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
