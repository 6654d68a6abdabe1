// The sales upload and its follow-ups through the running program: one service cycle sends and
// confirms two pending sales with their NFC-e and runs the four follow-up uploads over them; a
// sales-only pass sends each sale alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

class SalesCycle : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        // The columns the site's other programs add, which the pre-paid transfers read.
        conn_.exec(std::string(schema::siteAdditions()));
        conn_.exec(
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
            " (1, '2026-04-06', '1', '001', 801);"
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
            " (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765);"
            "insert into pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv,"
            " integracaoweb, ven_fl_pedido_finalizado, valortotal, hsmov, ven_ts_venda) values"
            " ('00000001', '65', 10, '0', '2026-04-06', '1', '001', 'N', 'S', 0, '10:00:00',"
            " '2026-04-06 10:00:01'),"
            " ('00000002', '65', 10, '0', '2026-04-06', '1', '001', 'N', 'S', 0, '10:00:00',"
            " '2026-04-06 10:00:02');"
            "insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_fl_vintoraweb)"
            " values ('00000001', 1, 'A', 'N'), ('00000002', 2, 'A', 'N')");
    }
};

TEST_F(SalesCycle, OneCycleSendsTheSalesWithTheirNfceAndRunsTheFollowUps) {
    conn_.exec(
        "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
        " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb) values"
        " (7, '2026-04-06 10:00', 50, 512, '2026-04-06', '1', '001', 'N');"
        "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
        " (4, '00000001', '01', 15, 'N');"
        "insert into financeiro (codi, docu, nota_base64, not_bl_assinatura_enviada) values"
        " (9, '00000002', 'bm90YQ==', false);"
        "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values ('00000001', 5)");
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/VENDA_INCLUIR_NOVO"), 2u) << log;
    EXPECT_EQ(scalar("select string_agg(integracaoweb, '' order by codi) from pedido"
                     " where ven_cd_venda > 0"),
              "SS");
    EXPECT_EQ(scalar("select string_agg(nfc_fl_vintoraweb, '') from nfce"), "SS");
    EXPECT_EQ(scalar("select pre_ds_integracaoweb from pre_pago"), "S");
    EXPECT_EQ(scalar("select car_fl_enviado from cartes"), "S");
    EXPECT_EQ(scalar("select not_bl_assinatura_enviada::text from financeiro"), "true");
    EXPECT_EQ(scalar("select vda_bl_integrada::text from venda_avaliacao"), "true");
    for (const char* passo : {"IncluiVenda", "EnviarPrePago", "AtualizaCartoes",
                              "EnviarAssinaturaFinanceiro", "EnviarAvaliacao"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
}

TEST_F(SalesCycle, ASalesOnlyPassSendsEachSaleAlone) {
    app::Aplicacao& a = criar();
    a.dmp().JsonConnection1.Servidor = standin.baseUrl();
    service::host::LinhaComando linha;
    linha.modo = service::host::ModoInicio::vendas;
    linha.debug = true;
    linha.raiz = raiz.path();
    linha.ciclos = 1;

    EXPECT_EQ(app::executarModo(a, linha), EXIT_SUCCESS);

    const auto pacotes = standin.received("POST", "TALVERY_PDV/VENDA_INCLUIR_NOVO");
    ASSERT_EQ(pacotes.size(), 2u) << logText();
    for (const auto& p : pacotes) EXPECT_EQ(json::parse(p.body).size(), 1u);
    EXPECT_EQ(scalar("select string_agg(integracaoweb, '') from pedido"), "SS");
    EXPECT_EQ(scalar("select string_agg(nfc_fl_vintoraweb, '') from nfce"), "SS");
    EXPECT_FALSE(fim.has_value());
}

}  // namespace
}  // namespace talvery::sync::test
