// The card prices and the payment-term download through the running program: a cycle replaces
// the card-price table from the cloud's list and its walk stores a new term with its children,
// through the steps the composition root assigns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class PrecosCicloTest : public CycleTest {};

TEST_F(PrecosCicloTest, ACycleReplacesTheCardPricesAndStoresANewTermWithItsChildren) {
    criar();
    conn_.exec("insert into produtos (idt, codpro) values (17, '00017')");
    standin.routine("TALVERY_PDV", "CARTAO_PRECO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"crp_cd_produto":17,"cpp_cd_prazo":4,)"
                                R"("crp_ds_cartao":"N1","crp_vl_preco":7.5,"cpp_fl_bc_preco_venda":"P"}]})"));
    standin.routine("TALVERY_PDV", "PRAZO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"pra_cd_prazo":4,"pra_ds_referencia":"004",)"
                                R"("pra_ds_md5":"m4"}]})"));
    standin.routine(
        "PRAZO", "CONSULTAR_ITEM",
        Reply::json(R"({"RET":0,"OBJ":{"pra_cd_prazo":4,"pra_ds_referencia":"004",)"
                    R"("pra_ds_prazo":"30 DIAS","pra_ds_md5":"m4"},)"
                    R"("PROGRAMADO":[{"prp_cd_prazo_programado":1,"prp_cd_vence":"10"}],)"
                    R"("PRECO_ESPECIAL":[{"ppe_cd_unidade_negocio":1,"ppe_fl_tipo":"A",)"
                    R"("ppe_cd_produto":17}],)"
                    R"("PDV_PRAZO_ADM":[{"pad_cd_administradora":"12"}]})"));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select codpra || ' ' || nompra || ' ' || pra_ds_md5 from prazos "
                     "where idt = 4"),
              "004 30 DIAS m4");
    EXPECT_EQ(scalar("select string_agg(sequen::text, ',') from subprazo where codpra = '004'"),
              "1");
    EXPECT_EQ(scalar("select tipo || codpro from descontos where codpra = '004'"), "A00017");
    EXPECT_EQ(scalar("select pad_cd_administradora::text from prazo_administradora "
                     "where pad_cd_prazo = '004'"),
              "12");
    // The card prices come after the walk's terms: the new term's code is found.
    EXPECT_EQ(scalar("select crp_ds_cartao || ' ' || crp_ds_produto_referencia || ' ' || "
                     "crp_ds_prazo_referencia || ' ' || crp_vl_preco from cartao_preco"),
              "N1 00017 004 7.500");
    const std::string log = logText();
    for (const char* passo : {"AtualizaCartoesPreco", "prazo_consultar_item"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
}

}  // namespace
}  // namespace talvery::sync::test
