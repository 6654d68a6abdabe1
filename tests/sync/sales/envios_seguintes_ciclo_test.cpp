// The follow-up uploads of sales through the running program: in each, the row the cloud
// refuses waits alone, reported once, while the other row goes and the cycle runs to its end;
// the next cycle sends the refused row, once. The cards of a sale the cloud has not numbered
// yet wait for its identifier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

constexpr std::string_view kRelatoErro = "TALVERY_PDV/ERRO_PDV_INCLUIR";
constexpr std::string_view kRotaCartoes = "TALVERY_PDV/ATUALIZA_CARTOES_DA_VENDA";

// The till and the sale the follow-ups name, both in the cloud.
constexpr const char* kBase =
    "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
    " (1, '2026-04-06', '1', '001', 801);"
    "insert into pedido (codi, dtem, turno, pdv, integracaoweb, ven_cd_venda) values"
    " ('00000001', '2026-04-06', '1', '001', 'S', 501),"
    " ('00000002', '2026-04-06', '1', '001', 'S', 502);";

// Two rows of one upload; the cloud refuses, in the first cycle, the one whose packet holds
// `recusado`.
struct SeguinteNoCiclo {
    const char* nome;
    const char* semente;
    const char* rota;
    const char* recusado;
    const char* estado;
    const char* depoisDoPrimeiro;
    const char* depoisDoSegundo;
};

const SeguinteNoCiclo kCasos[] = {
    {"PrePago",
     "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
     " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb) values"
     " (7, '2026-04-06 10:00', 50, 512, '2026-04-06', '1', '001', 'N'),"
     " (8, '2026-04-06 11:00', 60, 513, '2026-04-06', '1', '001', 'N')",
     "TALVERY_PDV/PRE_PAGO", R"("preCdCliente":512)",
     "select string_agg(pre_cd_pre_pago || ':' || pre_ds_integracaoweb, ','"
     " order by pre_cd_pre_pago) from pre_pago",
     "7:N,8:S", "7:S,8:S"},
    {"Cartoes",
     "insert into administradora (codadm, idt) values ('01', 61);"
     "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
     " (4, '00000001', '01', 15, 'N'), (5, '00000002', '01', 16, 'N')",
     "TALVERY_PDV/ATUALIZA_CARTOES_DA_VENDA", R"("VEN_CD_VENDA":501)",
     "select string_agg(controle || ':' || car_fl_enviado, ',' order by controle) from cartes",
     "4:N,5:S", "4:S,5:S"},
    {"Assinatura",
     "insert into financeiro (codi, docu, nota_base64, not_bl_assinatura_enviada) values"
     " (9, '00000001', 'bm90YQ==', false), (10, '00000002', 'b3V0cmE=', false)",
     "TALVERY_PDV/INCLUIR_ASSINATURA_FINANCEIRO", "bm90YQ==",
     "select string_agg(codi || ':' || not_bl_assinatura_enviada, ',' order by codi)"
     " from financeiro",
     "9:false,10:true", "9:true,10:true"},
    {"Avaliacao",
     "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values ('00000001', 5),"
     " ('00000002', 4)",
     "TALVERY_PDV/AVALIACAO", R"("vdaCdVenda":501)",
     "select string_agg(vda_ds_pedido || ':' || vda_bl_integrada || ':' ||"
     " coalesce(vda_cd_venda, 0), ',' order by vda_ds_pedido) from venda_avaliacao",
     "00000001:false:0,00000002:true:502", "00000001:true:501,00000002:true:502"},
};

void PrintTo(const SeguinteNoCiclo& c, std::ostream* os) { *os << c.nome; }

class FollowUpsCycleTest : public CycleTest {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        // The columns the site's other programs add (the pre-paid transfers read them).
        conn_.exec(std::string(schema::siteAdditions()));
        conn_.exec(kBase);
    }
};

class FollowUpsCycle : public FollowUpsCycleTest,
                       public ::testing::WithParamInterface<SeguinteNoCiclo> {};

TEST_P(FollowUpsCycle, TheRefusedRowWaitsAloneWhileTheOtherGoesAndTheCycleRunsToItsEnd) {
    const SeguinteNoCiclo& c = GetParam();
    conn_.exec(c.semente);
    criar();
    bool recusa = true;
    standin.route("POST", c.rota,
                  [&recusa, recusado = std::string(c.recusado)](const standin::ReceivedRequest& r) {
                      return Reply::json(recusa && r.body.find(recusado) != std::string::npos
                                             ? R"({"RET":1,"DET":"negado"})"
                                             : R"({"RET":0})");
                  });

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);

    std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(scalar(c.estado), c.depoisDoPrimeiro) << log;
    EXPECT_EQ(standin.count("POST", c.rota), 2u) << log;
    EXPECT_EQ(ocorrencias(log, "Registro recusado pela nuvem, fica pendente: "), 1u) << log;
    EXPECT_EQ(standin.count("POST", kRelatoErro), 1u) << log;
    EXPECT_EQ(ocorrencias(log, "Fim Volta Para a Thread"), 1u) << log;

    recusa = false;
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);

    log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(scalar(c.estado), c.depoisDoSegundo) << log;
    EXPECT_EQ(standin.count("POST", c.rota), 3u) << log;
    EXPECT_EQ(standin.count("POST", kRelatoErro), 1u) << log;
}

INSTANTIATE_TEST_SUITE_P(Envios, FollowUpsCycle, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The sale went up, but the cloud's identifier is still 0: its cards wait, and go once the
// identifier is there.
TEST_F(FollowUpsCycleTest, TheCardsOfASaleTheCloudHasNotNumberedWaitForIt) {
    conn_.exec(
        "update pedido set ven_cd_venda = 0 where codi = '00000001';"
        "insert into administradora (codadm, idt) values ('01', 61);"
        "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
        " (4, '00000001', '01', 15, 'N')");
    criar();

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(standin.count("POST", kRotaCartoes), 0u) << logText();
    EXPECT_EQ(scalar("select car_fl_enviado from cartes"), "N");

    conn_.exec("update pedido set ven_cd_venda = 501 where codi = '00000001'");
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS);

    const auto envios = standin.received("POST", kRotaCartoes);
    ASSERT_EQ(envios.size(), 1u) << logText();
    EXPECT_NE(envios[0].body.find(R"("VEN_CD_VENDA":501)"), std::string::npos) << envios[0].body;
    EXPECT_EQ(scalar("select car_fl_enviado from cartes"), "S");
    EXPECT_FALSE(fim.has_value());
}

}  // namespace
}  // namespace talvery::sync::test
