// The loyalty steps through the running program: a cycle whose walk lists a new promotion
// downloads it with its items, and the cycle's last step rebuilds the payment-term mapping from
// two programmes, both through the steps the composition root assigns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class FidelidadeCicloTest : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        // The terms that ITEM_PRAZOS_ID points to in the programme replies below; their codes 01
        // and 02 match the references expected in the mapping.
        conn_.exec("insert into prazos (idt, codpra) values (501, '01'), (502, '02')");
    }
};

TEST_F(FidelidadeCicloTest, ACycleDownloadsANewPromotionAndRebuildsTheTermMapping) {
    criar();
    // The listing names promotion 8, which the table does not hold yet, and that makes the cycle
    // fetch PROMOCAO/8. The full record repeats the listing's hash, m8.
    standin.routine("TALVERY_PDV", "CONSULTAR_PROMOCAO",
                    Reply::json(R"({"RET":0,"OBJ":[{"prm_cd_promocao":8,)"
                                R"("prm_ds_descricao":"Refrigerantes","prm_ds_md5":"m8"}]})"));
    standin.route(
        "GET", "PROMOCAO/8",
        Reply::json(R"({"RET":0,"OBJ":{"PRM_CD_PROMOCAO":8,"PRM_FL_TIPO":"L",)"
                    R"("PRM_DS_TITULO":"Leve 3","PRM_DS_DESCRICAO":"Refrigerantes",)"
                    R"("PRM_TS_DE":"01/04/2026 08:00:00","PRM_TS_ATE":"30/04/2026 22:00:00",)"
                    R"("PRM_CD_LIMITE_POR_CUPOM":2,"PRM_DS_MD5":"m8"},)"
                    R"("ITENS_VINCULADOS":[{"PRI_CD_PROMOCAO_ITEM":81,"PRO_CD_PRODUTO":17}],)"
                    R"("BENEFICIOS":[{"PRB_CD_PROMOCAO_BENEFICIO":82,"PRO_CD_PRODUTO":18}]})"));
    // The programme list gives only the headers; the items come from one further request per
    // programme, registered in the loop below.
    standin.route("GET", "PRAZO_FIDELIDADE",
                  Reply::json(R"({"RET":0,"OBJ":[)"
                              R"({"prf_cd_prazo_fidelidade":1,"prf_ds_descricao":"Clube 1",)"
                              R"("prf_cd_fidelidade":10,"prf_cd_fidelidade_filial":20},)"
                              R"({"prf_cd_prazo_fidelidade":2,"prf_ds_descricao":"Clube 2",)"
                              R"("prf_cd_fidelidade":30,"prf_cd_fidelidade_filial":40}]})"));
    // The digit is spliced into several values: for "1" the item id becomes 10, the sending code
    // 01 and the term 501; for "2" they are 20, 02 and 502.
    for (const char* n : {"1", "2"}) {
        standin.route(
            "GET", std::string("PRAZO_FIDELIDADE/") + n,
            Reply::json(R"({"RET":0,"OBJ":{},"ITENS":{"RET":0,"OBJ":[)"
                        R"({"pfi_cd_prazo_fidelidade_item":)" +
                        std::string(n) + R"(0,"pfi_cd_ordem":1,"pfi_ds_codigo_envio":"0)" + n +
                        R"(","pfi_cd_tipo_transacao":"1","pfi_cd_forma_recebimento":2,)"
                        R"("ITEM_PRAZOS_ID":"50)" +
                        n + R"("}]}})"));
    }

    // Runs after every reply is registered, since the cycle makes its requests during this call.
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select prm_ds_titulo || ' ' || prm_ds_md5 from promocao where "
                     "prm_cd_promocao = 8"),
              "Leve 3 m8");
    // The reply's item has no promotion id, so the 8 comes from the promotion itself and 17 from
    // PRO_CD_PRODUTO.
    EXPECT_EQ(scalar("select pri_cd_promocao || ':' || pri_cd_produto from promocao_item"), "8:17");
    EXPECT_EQ(scalar("select prb_cd_promocao || ':' || prb_cd_produto from promocao_beneficio"),
              "8:18");
    // Each row joins the item id with the programme's two loyalty ids: item 20 belongs to
    // programme 2, hence 20|30|40. Because concat_ws skips nulls, an unfilled column would shorten
    // the row and fail the comparison.
    EXPECT_EQ(scalar("select string_agg(concat_ws('|', pfi_cd_prazo_fidelidade_item, "
                     "inp_cd_integracao, inp_cd_tipo_fidelidade, inp_pra_ds_referencia, "
                     "inp_ds_descricao, inp_cd_id_envio), ';' order by "
                     "pfi_cd_prazo_fidelidade_item) from integracao_prazo"),
              "10|10|20|01|Cartão Crédito|1;20|30|40|02|Cartão Crédito|2");
    // The tables cannot show whether the balance step took part, so the log is searched for a
    // notice that any of the three steps was unavailable.
    const std::string log = logText();
    for (const char* passo : {"Promocao", "PrazoFidelidade", "AtualizaSaldoDescontoIntegracao"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
}

}  // namespace
}  // namespace talvery::sync::test
