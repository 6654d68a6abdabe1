// The product download through the running program: one service cycle whose change-detection
// walk lists a new and a changed product and leaves out one the cloud dropped.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "json/json.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class ProdutoCiclo : public CycleTest {};

std::string produto(int id, const std::string& md5) {
    const std::string n = std::to_string(id);
    return R"({"RET":0,"OBJ":{"pro_cd_produto":)" + n + R"(,"pro_ds_referencia":"000)" + n +
           R"(","pro_ds_produto":"Produto )" + n + R"(","pro_ds_md5":")" + md5 +
           R"("},"CODIGO_BARRAS":[{"pcb_ds_produto_codigo_barra":"789)" + n + R"("}]})";
}

TEST_F(ProdutoCiclo, StoresNewAndChangedProductsWithTheCloudsDigestAndDeletesTheDropped) {
    standin.routine("TALVERY_PDV", "PRODUTO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[)"
                                R"({"pro_cd_produto":101,"pro_ds_referencia":"000101",)"
                                R"("pro_ds_md5":"n101"},)"
                                R"({"pro_cd_produto":102,"pro_ds_referencia":"000102",)"
                                R"("pro_ds_md5":"n102"}]})"));
    const std::map<int, std::string> respostas{{101, produto(101, "n101")},
                                               {102, produto(102, "n102")}};
    standin.routine("PRODUTO", "CONSULTAR_PDV", [respostas](const standin::ReceivedRequest& r) {
        const json::Value pedido = json::parse(r.body);
        return Reply::json(
            respostas.at(static_cast<int>(*pedido.find("pro_cd_produto")->asInt64())));
    });
    app::Aplicacao& a = criar();
    // The lists make the digest column at the connect; a step before the walk stores what an
    // earlier download left: 102 with an older digest, 103 that the cloud no longer lists.
    a.colaboradores().passos.EnviarConfigPista = [this] {
        conn_.exec(
            "insert into produtos (idt, codpro, nompro, pro_ds_md5) values "
            "(102, '00102', 'Antigo', 'velho'), (103, '00103', 'Retirado', 'm103')");
        conn_.exec(
            "insert into produto_cbarra (codproduto, cbarra) values ('00102', '1'), "
            "('00103', '789103')");
    };

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select string_agg(idt || ':' || codpro || ':' || nompro || ':' || "
                     "pro_ds_md5, ',' order by idt) from produtos"),
              "101:00101:Produto 101:n101,102:00102:Produto 102:n102");
    EXPECT_EQ(scalar("select string_agg(codproduto || '=' || cbarra, ',' order by codproduto) "
                     "from produto_cbarra"),
              "00101=789101,00102=789102");
    EXPECT_EQ(standin.count("POST", "PRODUTO/CONSULTAR_PDV"), 2u);
    const std::string log = logText();
    EXPECT_EQ(ocorrencias(log, "produto_consultar_item não disponível"), 0u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
