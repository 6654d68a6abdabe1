// The price steps through the running program: a cycle replaces the card-price table from the
// cloud's list, its walk stores a new term with its children and a new price table with its
// products, and the scheduled price changes go both ways, through the steps the composition
// root assigns.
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
    standin.routine(
        "TALVERY_PDV", "CARTAO_PRECO_CONSULTAR",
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

// The walk downloads a new price table, the master-data sequence the cloud's schedule, and the
// fiscal uploads send the site's own change, whose rows take the cloud's identifier.
TEST_F(PrecosCicloTest, ACycleStoresANewPriceTableAndTheScheduledChangesBothWays) {
    criar();
    conn_.exec("insert into produtos (idt, codpro, valvenda) values (17, '00017', 5)");
    conn_.exec(
        "insert into preco_programado (data_prevista, hora_prevista, codpro, preco_previsto,"
        " tipo_previsao, turno, situ) values ('2026-04-11', '08:30:00', '00017', 5.5, 'A',"
        " '6º TURNO', 'N')");
    standin.routine("TALVERY_PDV", "TABELA_PRECO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"prt_cd_produto_tabela":5,)"
                                R"("prt_ds_produto_tabela":"VIP","prt_ds_md5":"m5"}]})"));
    standin.routine(
        "PRODUTO_TABELA", "CONSULTAR_VINTORA_V2",
        Reply::json(R"({"RET":0,"OBJ":{"prt_cd_produto_tabela":5,"prt_ds_produto_tabela":"VIP",)"
                    R"("prt_ds_md5":"m5","prt_ds_dias_permitidos":"1234567"},)"
                    R"("PRODUTOS":[{"ptp_cd_produto_tabela":5,"ptp_cd_produto":17,)"
                    R"("ptp_vl_preco":4.5,"ptp_fl_tipo":"V"}]})"));
    // The cloud's schedule: its own change 40, and once the site's change went up, that one
    // too, with the shift as the cloud counts it.
    const std::string mudanca40 =
        R"({"alp_cd_altera_preco":40,"app_cd_produto":17,"app_vl_preco":5.9,)"
        R"("alp_fl_tipo_alteracao":"P","alp_cd_turno":6,"alp_dt_alteracao":"2026-04-12",)"
        R"("alp_tm_alteracao":"07:00:00"})";
    const std::string mudanca1 =
        R"({"alp_cd_altera_preco":1,"app_cd_produto":17,"app_vl_preco":5.5,)"
        R"("alp_fl_tipo_alteracao":"P","alp_cd_turno":7,"alp_dt_alteracao":"2026-04-11",)"
        R"("alp_tm_alteracao":"08:30:00"})";
    standin.routine("TALVERY_PDV", "ALTERA_PRECO_CONSULTAR",
                    [this, mudanca40, mudanca1](const standin::ReceivedRequest&) {
                        const bool enviada = standin.count("POST", "ALTERA_PRECO/INCLUIR") > 0;
                        return Reply::json(R"({"RET":0,"OBJ":[)" + mudanca40 +
                                           (enviada ? "," + mudanca1 : std::string()) + "]}");
                    });
    const std::string proximo = scalar("select last_value + 1 from preco_programado_controle_seq");

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(scalar("select prt_ds_produto_tabela || ' ' || ptp_cd_produto || '=' || ptp_vl_preco"
                     " from tabela_preco join tabela_preco_produto on ptp_cd_produto_tabela ="
                     " prt_cd_produto_tabela"),
              "VIP 17=4.500");
    EXPECT_EQ(scalar("select controle || ' ' || turno || ' ' || tipo_previsao || ' ' || situ"
                     " from preco_programado where idt = 40"),
              proximo + " 5º TURNO A N");
    // The stand-in numbers the site's change 1; its shift went up as the cloud counts it and
    // came back down into the same row.
    EXPECT_EQ(scalar("select string_agg(idt || ' ' || turno, ',') from preco_programado"
                     " where preco_previsto = 5.5"),
              "1 6º TURNO");
    const auto envios = standin.received("POST", "ALTERA_PRECO/INCLUIR");
    ASSERT_EQ(envios.size(), 1u);
    EXPECT_NE(envios[0].body.find(R"("ALP_CD_TURNO":7)"), std::string::npos) << envios[0].body;
    const std::string log = logText();
    for (const char* passo : {"tabelaPreco_consultar_item", "VerificaTabelaPrecoUnidadeNegocio",
                              "InlcuirAlteraPreco", "EnviarTrocaDePrecos"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
}

// One cycle: the change the site carried out is confirmed and marked; of the site's two new
// changes, the one on a date no header can carry waits alone, with its line and one report,
// while the other registers; the brand the site configured goes up and is marked sent.
TEST_F(PrecosCicloTest, ACycleConfirmsSendsTheBrandAndLetsAChangeThatCannotGoWaitAlone) {
    // The brand's columns come with the schema lists.
    aplicarListas();
    criar();
    conn_.exec(
        "insert into produtos (idt, codpro, valvenda) values (17, '00017', 5), (18, '00018', 6);"
        "insert into preco_programado (controle, data_prevista, hora_prevista, codpro,"
        " preco_previsto, tipo_previsao, situ, idt, vintoraweb) values"
        " (1, '2026-04-09', '08:00', '00017', 5.2, 'A', 'S', 15, 'N'),"
        " (2, 'infinity', '08:30', '00017', 5.5, 'A', 'N', null, 'N'),"
        " (3, '2026-04-11', '09:00', '00018', 6.5, 'A', 'N', null, 'N');"
        "insert into administradora (idt, codadm, nomadm, bandeira_tef, bandeira_tef_configurada,"
        " adm_ds_md5) values (10, '010', 'VISA', 'VISA ELECTRON', 'S', 'a10')");
    standin.routine("TALVERY_PDV", "ADMINISTRADORA_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"adm_cd_administradora":10,)"
                                R"("adm_ds_referencia":"010","adm_ds_md5":"a10"}]})"));
    standin.routine("ADMINISTRADORA", "CONFIGURAR_BANDEIRA_TEF", Reply::json(R"({"RET":0})"));
    standin.routine("TALVERY_PDV", "ATUALIZA_ALTERA_PRECO", Reply::json(R"({"RET":0})"));
    // The cloud's schedule lists the confirmed change and, once it went up, the new one.
    const std::string mudanca15 =
        R"({"alp_cd_altera_preco":15,"app_cd_produto":17,"app_vl_preco":5.2,)"
        R"("alp_fl_tipo_alteracao":"P","alp_dt_alteracao":"2026-04-09",)"
        R"("alp_tm_alteracao":"08:00:00"})";
    const std::string mudanca1 =
        R"({"alp_cd_altera_preco":1,"app_cd_produto":18,"app_vl_preco":6.5,)"
        R"("alp_fl_tipo_alteracao":"P","alp_dt_alteracao":"2026-04-11",)"
        R"("alp_tm_alteracao":"09:00:00"})";
    standin.routine("TALVERY_PDV", "ALTERA_PRECO_CONSULTAR",
                    [this, mudanca15, mudanca1](const standin::ReceivedRequest&) {
                        const bool enviada = standin.count("POST", "ALTERA_PRECO/INCLUIR") > 0;
                        return Reply::json(R"({"RET":0,"OBJ":[)" + mudanca15 +
                                           (enviada ? "," + mudanca1 : std::string()) + "]}");
                    });

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    const auto confirmacoes = standin.received("POST", "TALVERY_PDV/ATUALIZA_ALTERA_PRECO");
    ASSERT_EQ(confirmacoes.size(), 1u) << log;
    EXPECT_NE(confirmacoes[0].body.find(R"("ALTERACAO":"15")"), std::string::npos)
        << confirmacoes[0].body;
    EXPECT_EQ(standin.count("POST", "ALTERA_PRECO/INCLUIR"), 1u) << log;
    EXPECT_EQ(scalar("select string_agg(controle || ':' || coalesce(idt::text, '-') || ':' ||"
                     " vintoraweb, ',' order by controle) from preco_programado"),
              "1:15:S,2:-:N,3:1:N");
    EXPECT_EQ(ocorrencias(log, "Registro não enviado, fica pendente: "), 1u) << log;
    EXPECT_EQ(ocorrencias(log, "Tabela: preco_programado chave: 2"), 1u) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u) << log;
    EXPECT_EQ(standin.count("POST", "ADMINISTRADORA/CONFIGURAR_BANDEIRA_TEF"), 1u) << log;
    EXPECT_EQ(scalar("select bandeira_tef || ':' || bandeira_tef_configurada from administradora"),
              "VISA ELECTRON:N");
}

}  // namespace
}  // namespace talvery::sync::test
