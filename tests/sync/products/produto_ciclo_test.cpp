// The product download through the running program: one service cycle whose change-detection
// walk lists a new and a changed product and leaves out one the cloud dropped, and a new site's
// first download whose tables are analysed as they fill.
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

// A product with twenty effective rates: a hundred products fill more than eight pages of them
// (about thirteen), so that a look at the tables during the walk finds the table past them.
std::string produtoComAliquotas(int id) {
    const std::string n = std::to_string(id);
    std::string r = R"({"RET":0,"OBJ":{"pro_cd_produto":)" + n + R"(,"pro_ds_referencia":"0)" +
                    std::string(5 - n.size(), '0') + n + R"(","pro_ds_produto":"Produto )" + n +
                    R"(","pro_ds_md5":"m)" + n + R"("},"PRODUTO_ALIQ_EFETIVA":[)";
    for (int t = 1; t <= 20; ++t) {
        r += (t > 1 ? "," : "") + std::string(R"({"pae_cd_produto_aliq_efetiva":)") +
             std::to_string(id * 100 + t) + R"(,"pae_cd_produto":)" + n + R"(,"pae_ds_uf":"U)" +
             std::to_string(t) + R"(","pae_vl_pr_aliquota_efetiva":18})";
    }
    return r + "]}";
}

TEST_F(ProdutoCiclo, ANewSitesFirstDownloadAnalysesTheTablesItFillsAsTheyGrow) {
    constexpr int kProdutos = 300;
    std::string lista = R"({"RET":0,"OBJ":[)";
    for (int id = 1; id <= kProdutos; ++id) {
        lista += (id > 1 ? "," : "") + std::string(R"({"pro_cd_produto":)") + std::to_string(id) +
                 R"(,"pro_ds_md5":"m)" + std::to_string(id) + "\"}";
    }
    standin.routine("TALVERY_PDV", "PRODUTO_CONSULTAR", Reply::json(lista + "]}"));
    standin.routine("PRODUTO", "CONSULTAR_PDV", [](const standin::ReceivedRequest& r) {
        const json::Value pedido = json::parse(r.body);
        return Reply::json(
            produtoComAliquotas(static_cast<int>(*pedido.find("pro_cd_produto")->asInt64())));
    });
    // Never analysed, and left so by autovacuum: only the program's own analyse counts here.
    aplicarListas();
    for (const char* tabela : {"produtos", "produto_aliq_efetiva"}) {
        conn_.exec(std::string("alter table ") + tabela + " set (autovacuum_enabled = false)");
    }
    ASSERT_EQ(scalar("select reltuples from pg_class where relname = 'produto_aliq_efetiva'"),
              "-1");
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    // The walk stops early on so many new records; the table was analysed on its way, once it
    // held more than eight pages (the cycle's other records count too).
    const int guardados = std::stoi(scalar("select count(*) from produto_aliq_efetiva"));
    const double vistos =
        std::stod(scalar("select reltuples from pg_class where relname = 'produto_aliq_efetiva'"));
    EXPECT_GE(guardados, 1'280);
    EXPECT_GT(vistos, 0);
    EXPECT_LE(vistos, guardados);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
}

}  // namespace
}  // namespace talvery::sync::test
