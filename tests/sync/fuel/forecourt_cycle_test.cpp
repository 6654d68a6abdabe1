// The forecourt equipment uploads and downloads through the running program's cycle: assigned
// by the composition root, called by the cycle, the initial configuration and the walk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

class ForecourtCycleTest : public CycleTest {
  protected:
    // The cycle's connect brings the schema up to date; the rows below need its columns already.
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
    }
};

TEST_F(ForecourtCycleTest, UploadsTheEventsRegistersAConcentratorAndDownloadsANozzle) {
    // The rows refer to each other by code: the calibration names operator '0007' and nozzle '02',
    // and its day, terminal and shift match till 61. Nozzle 41 starts with product '00099', hash
    // 'velho' and a link to terminal 3, so each of these has to change for the checks below to
    // pass.
    conn_.exec(
        "insert into funcionarios (idt, matr) values (31, '0007');"
        "insert into tanques (idt, codtan) values (51, '01');"
        "insert into produtos (idt, codpro) values (81, '00081');"
        "insert into pdv (idt, codpdv) values (5, '005');"
        "insert into bombas (idt, codbom, codpro, bic_ds_md5, bic_fl_integracaoweb) values"
        " (41, '02', '00099', 'velho', 'S');"
        "insert into pdv_bico (pdb_cd_bico, pdb_cd_pdv) values (41, 3);"
        "insert into fechacaixa (cai_cd_caixa, idt, dtmov, codpdv, turno) values"
        " (61, 71, '2026-04-06', '001', '1');"
        "insert into afericao (afe_cd_id, afe_cd_abastecimento, afe_vl_encerrante, afe_vl_litros,"
        " afe_vl_quantidade_aferida, afe_ds_operador, afe_ds_codbomba, afe_dt_datafiscal,"
        " afe_dt_datamovimento, afe_ds_pdv, afe_ds_turno, afe_fl_enviado) values (1, 1, 1000.5,"
        " 20, 2.5, '0007', '02', '2026-04-06', '2026-04-06', '001', '1', 'N');"
        "insert into abastecimentos (controle, imprimiu, vintoraweb, tanque, encerrante, hora,"
        " string_full, data) values (1, 'A', 'S', '01', 1000.5, '08:30:00', 'X;1',"
        " '2026-04-06');"
        "insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
        " ctm_vl_digitada, ctm_ds_tanque_referencia, ctm_cd_caixa) values (1, 10, 9, '01', 61);"
        "insert into concentrador (con_cd_codigo_local, con_cd_concentrador, con_cd_tempo_retorno,"
        " con_fl_integracaoweb) values (1, 0, 5, 'N');");
    standin.routine("TALVERY_PDV", "INCLUIR_AFERICAO", Reply::json(R"({"RET":0})"));
    standin.routine("TALVERY_PDV", "INCLUIR_CAIXA_TANQUE_MEDIDA", Reply::json(R"({"RET":0})"));
    // The reply carries the identifier 500, which the upload has to write back into con_cd_idt.
    standin.routine("TALVERY_PDV", "INCLUIR_CONCENTRADOR",
                    Reply::json(R"({"RET":0,"OBJ":{"CON_CD_CONCENTRADOR":500}})"));
    // The listed hash 'novo' differs from the stored 'velho', which marks nozzle 41 as changed in
    // the cloud.
    standin.routine("TALVERY_PDV", "BICO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"BIC_CD_BICO":41,"BIC_DS_MD5":"novo"}]})"));
    // The item names tank, product and pump by identifier, while the nozzle's row keeps codes. So
    // 51 has to become '01' and 81 '00081' through the site's own tables, and pump 3 becomes 'B03'
    // through the BOMBA query below.
    standin.routine("TALVERY_PDV", "BICO_CONSULTAR_ITEM",
                    Reply::json(R"({"RET":0,"OBJ":{"BIC_CD_BICO":41,"BIC_DS_REFERENCIA":"02",)"
                                R"("BIC_CD_TANQUE":51,"BIC_CD_PRODUTO":81,"BIC_CD_PDV":5,)"
                                R"("BIC_CD_BOMBA":3,"BIC_DS_MD5":"novo","LISTA_PDV":"[5],[7]"}})"));
    standin.routine(
        "BOMBA", "CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"bom_cd_bomba":3,"bom_ds_referencia":"B03"}]})"));
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
    EXPECT_EQ(scalar("select afe_fl_enviado from afericao"), "S");
    EXPECT_EQ(scalar("select ctm_fl_enviado from caixa_tanque_medida"), "S");
    // In SQL a null operand makes the whole concatenation null, so an identifier that was not
    // stored fails this check just as a wrong flag does.
    EXPECT_EQ(scalar("select con_cd_idt || ':' || con_fl_integracaoweb from concentrador"),
              "500:S");
    EXPECT_EQ(scalar("select codpro || '|' || codtan || '|' || bom_ds_referencia || '|' ||"
                     " bic_ds_md5 from bombas where idt = 41"),
              "00081|01|B03|novo");
    // LISTA_PDV "[5],[7]" becomes two links in that order, and the old link to terminal 3 is gone.
    EXPECT_EQ(scalar("select string_agg(pdb_cd_pdv::text, ',' order by pdb_cd_pdv_bico) from"
                     " pdv_bico where pdb_cd_bico = 41"),
              "5,7");
    // None of these steps may have logged itself as unavailable, which shows that the cycle found
    // something assigned to each name.
    for (const char* passo :
         {"AtualizaMultiplicadorBico", "SincronizaSubstituicoes", "SincronizaCaixaTanqueMedida",
          "EnviaAfericao", "EnviarTrevonWeb", "EnviarConcentrador", "EnviarBicoAlteracao",
          "AtualizaCartaoAfericao", "AtualizaMedidorTanque", "EnviarFalhaIntegracao",
          "AtualizaConcentrador", "bico_consultar_item", "tanque_consultar_item"}) {
        EXPECT_EQ(ocorrencias(log, std::string(passo) + " não disponível"), 0u) << passo;
    }
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/CARTAO_IDENTIFID_COMBOBOX"), 1u);
    EXPECT_EQ(standin.count("POST", "MEDIDOR_TANQUE/CONSULTAR"), 1u);
    // The table holds a concentrator: the bootstrap does not ask.
    EXPECT_EQ(standin.count("POST", "CONCENTRADOR/CONSULTAR"), 0u);
}

// A nozzle the walk brought is the cloud's record and goes nowhere; a change the site made
// to a nozzle still goes up after the walk updated it, and one in step stays in step.
TEST_F(ForecourtCycleTest, ANozzleThatOnlyCameDownIsNotSentBack) {
    // 41 changed at the site, 43 in step; both changed in the cloud; 42 is new.
    conn_.exec(
        "insert into bombas (idt, codbom, bic_cd_concentrador, bic_ds_md5, bic_fl_integracaoweb)"
        " values (41, '01', 7, 'velho', 'N'), (43, '03', 9, 'velho', 'S')");
    // 41 and 43 are stored with 'velho' and 42 has no row, so the walk has a reason to fetch each
    // of the three.
    standin.routine("TALVERY_PDV", "BICO_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"BIC_CD_BICO":41,"BIC_DS_MD5":"novo"},)"
                                R"({"BIC_CD_BICO":42,"BIC_DS_MD5":"novo"},)"
                                R"({"BIC_CD_BICO":43,"BIC_DS_MD5":"novo"}]})"));
    // The answer is built from the request: the two characters after the first colon are taken as
    // the identifier, so the test's identifiers must have two digits. For 41 the reference becomes
    // "0" plus "1", that is "01".
    standin.routine("TALVERY_PDV", "BICO_CONSULTAR_ITEM", [](const standin::ReceivedRequest& r) {
        const std::string id = r.body.substr(r.body.find(':') + 1, 2);
        return Reply::json(R"({"RET":0,"OBJ":{"BIC_CD_BICO":)" + id +
                           R"(,"BIC_DS_REFERENCIA":"0)" + id.substr(1) +
                           R"(","BIC_CD_BOMBA":3,"BIC_DS_MD5":"novo"}})");
    });
    standin.routine(
        "BOMBA", "CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":[{"bom_cd_bomba":3,"bom_ds_referencia":"B03"}]})"));
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    EXPECT_FALSE(fim.has_value()) << logText();
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/BICO_CONSULTAR_ITEM"), 3u);
    // One change goes up, for 41, whose flag was 'N'. It carries the site's concentrator 7 and
    // nothing of what the walk brought. The body is compared as text, so the order of its members
    // counts too.
    const auto alteracoes = standin.received("POST", "TALVERY_PDV/ALTERAR_BICO");
    ASSERT_EQ(alteracoes.size(), 1u);
    EXPECT_EQ(alteracoes[0].body,
              R"({"BIC_DS_REFERENCIA":"01","BIC_CD_CONCENTRADOR":7,"BIC_CD_BICO":41})");
    // The downloaded nozzle 42 is stored as 'S' at once; with 'N' it would be taken for a change
    // made at the site.
    EXPECT_EQ(scalar("select string_agg(idt || ':' || bic_ds_md5 || ':' || bic_fl_integracaoweb,"
                     " ',' order by idt) from bombas"),
              "41:novo:S,42:novo:S,43:novo:S");
}

// The measure names its tank by the text '01' and not by identifier 51, so the removal has to look
// for that reference before it deletes the tank.
TEST_F(ForecourtCycleTest, ATankRemovedInTheCloudStaysWhileATillsMeasureNamesIt) {
    conn_.exec(
        "insert into tanques (idt, codtan, tan_ds_md5) values (51, '01', 't51');"
        "insert into fechacaixa (cai_cd_caixa, idt, dtmov, codpdv, turno) values"
        " (61, 71, '2026-04-06', '001', '1');"
        "insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
        " ctm_vl_digitada, ctm_ds_tanque_referencia, ctm_cd_caixa) values (1, 10, 9, '01', 61);");
    // The cloud lists only a new tank: 51 is removed, 52 arrives in the same walk.
    standin.routine("TALVERY_PDV", "TANQUE_CONSULTAR",
                    Reply::json(R"({"RET":0,"OBJ":[{"TAN_CD_TANQUE":52,"TAN_DS_MD5":"t52"}]})"));
    standin.route("GET", "TANQUE/52/PDV",
                  Reply::json(R"({"RET":0,"OBJ":{"TAN_CD_TANQUE":52,"TAN_DS_REFERENCIA":"02",)"
                              R"("TAN_DS_MD5":"t52","PRL_FL_GERA_LMC":"N"}})"));
    // The first cycle's upload of the measure is refused, which is reported once; the next one
    // takes it.
    standin.routine("TALVERY_PDV", "INCLUIR_CAIXA_TANQUE_MEDIDA",
                    std::vector<Reply>{Reply::json(R"({"RET":1})"), Reply::json(R"({"RET":0})")});
    criar();

    // The first cycle meets the refusal and the second sends the same measure again, which gives
    // two uploads but a single error report.
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 1u) << log;
    EXPECT_EQ(ocorrencias(log, "Registro recusado pela nuvem, fica pendente: "), 1u) << log;
    // Tank 01 is kept even after the measure has gone up in the second cycle, and keeping it does
    // not stop tank 02 from being stored.
    EXPECT_EQ(scalar("select string_agg(codtan, ',' order by codtan) from tanques"), "01,02");
    EXPECT_EQ(scalar("select ctm_ds_tanque_referencia || ctm_fl_enviado from caixa_tanque_medida"),
              "01S");
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/INCLUIR_CAIXA_TANQUE_MEDIDA"), 2u) << log;
    // At least one line is asked for and not exactly one, since each cycle may try the removal
    // again and log it again.
    EXPECT_GE(ocorrencias(log,
                          "referenciado por caixa_tanque_medida.ctm_ds_tanque_referencia. "
                          "Tabela: tanques chave: '01'"),
              1u)
        << log;
}

}  // namespace
}  // namespace talvery::sync::test
