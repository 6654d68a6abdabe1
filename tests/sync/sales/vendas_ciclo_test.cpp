// The sales upload and its follow-ups through the running program: one service cycle sends and
// confirms two pending sales with their NFC-e and runs the four follow-up uploads over them; a
// sales-only pass sends each sale alone; an item corrected on its way, a sale whose document
// does not build and a refused packet each leave their sales waiting while the cycle goes on.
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

// An item's quantity corrected in the back office while its sale's packet is on its way: the
// sale keeps the cloud's number and stays pending, and the next cycle sends it with the new
// quantity, once.
TEST_F(SalesCycle, AnItemCorrectedOnItsWayGoesUpInTheNextCycleOnce) {
    conn_.exec(
        "insert into itemped (vei_cd_itemped, pedido, codpec, quant, preco, valitem) values"
        " (1, '00000001', '00001', 2, 4.5, 9)");
    criar();
    standin.beforeReply([&](const standin::ReceivedRequest& r, const standin::Reply&) {
        if (r.path == "TALVERY_PDV/VENDA_INCLUIR_NOVO" &&
            standin.count("POST", "TALVERY_PDV/VENDA_INCLUIR_NOVO") == 1) {
            conn_.exec("update itemped set quant = 3 where pedido = '00000001'");
        }
    });

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(scalar("select string_agg(codi || ':' || integracaoweb || ':' ||"
                     " (ven_cd_venda > 0)::text, ',' order by codi) from pedido"),
              "00000001:N:true,00000002:S:true");
    const std::string numero = scalar("select ven_cd_venda from pedido where codi = '00000001'");

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const auto pacotes = standin.received("POST", "TALVERY_PDV/VENDA_INCLUIR_NOVO");
    ASSERT_EQ(pacotes.size(), 3u) << logText();
    EXPECT_EQ(pacotes[0].body.find(R"("VEI_VL_QUANTIDADE":3)"), std::string::npos);
    EXPECT_NE(pacotes[2].body.find(R"("VEI_VL_QUANTIDADE":3)"), std::string::npos)
        << pacotes[2].body;
    EXPECT_EQ(json::parse(pacotes[2].body).size(), 1u);
    EXPECT_EQ(scalar("select string_agg(integracaoweb, '' order by codi) from pedido"), "SS");
    EXPECT_EQ(ocorrencias(logText(), "Registro alterado durante o envio; fica pendente: "), 1u);
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
    EXPECT_FALSE(fim.has_value());
    EXPECT_FALSE(numero.empty());
}

// A sale whose document cannot be built (the cloud cannot answer on its fueling order) waits
// alone, one line and one report for two cycles, while the other sale goes and the cycle runs on.
TEST_F(SalesCycle, ASaleWhoseDocumentDoesNotBuildWaitsAloneAndTheCycleGoesOn) {
    conn_.exec(
        "update pedido set voa_cd_ordem_abastecimento = 'ORD-9' where codi = '00000001';"
        "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
        " (4, '00000002', '01', 15, 'N')");
    criar();
    standin.route("GET", "ORDEM_ABASTECIMENTO/{id}/PDV", standin::Reply::text("falhou", 503));

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(scalar("select string_agg(codi || integracaoweb, ',' order by codi) from pedido"),
              "00000001N,00000002S");
    EXPECT_EQ(scalar("select string_agg(nfc_cd_pedido || nfc_fl_vintoraweb, ','"
                     " order by nfc_cd_pedido) from nfce"),
              "00000001N,00000002S");
    EXPECT_EQ(ocorrencias(log, "Registro não enviado, fica pendente: "), 1u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    // A step after the sales ran.
    EXPECT_EQ(scalar("select car_fl_enviado from cartes"), "S");
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/VENDA_INCLUIR_NOVO"), 1u);
}

// The cloud refuses the first packet (its envelope's RET above 0): its sale waits, logged and
// reported once, the next packet goes and the cycle goes on; the next cycle sends the refused
// sale.
TEST_F(SalesCycle, ARefusedPacketLeavesItsSaleWaitingAndTheNextCycleSendsIt) {
    criar();
    int pacote = 0;
    standin.routine("TALVERY_PDV", "VENDA_INCLUIR_NOVO", [&](const standin::ReceivedRequest& r) {
        if (++pacote == 1) {
            return standin::Reply::json(R"({"RET":1,"DET":"recusada"})");
        }
        const std::string codigo = json::parse(r.body).at(0).find("VEN_DS_REFERENCIA")->text();
        return standin::Reply::json(R"({"RET":0,"OBJ":[{"VEN_DS_REFERENCIA":")" + codigo +
                                    R"(","VEN_CD_VENDA":)" +
                                    std::to_string(std::stoi(codigo) + 900) + "}]}");
    });

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(scalar("select string_agg(codi || integracaoweb, ',' order by codi) from pedido"),
              "00000001N,00000002S");

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(scalar("select string_agg(codi || ':' || integracaoweb || ':' || ven_cd_venda, ','"
                     " order by codi) from pedido"),
              "00000001:S:901,00000002:S:902");
    EXPECT_EQ(ocorrencias(log, "Registro recusado pela nuvem, fica pendente: "), 1u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u);
    EXPECT_EQ(scalar("select string_agg(nfc_fl_vintoraweb, '') from nfce"), "SS");
}

}  // namespace
}  // namespace talvery::sync::test
