// Cloud records the site schema would refuse, each served by the stand-in to one real cycle of
// the running program: a reference to a row the site lacks, a parent whose code changes under
// rows pointing to it, a text wider than the old column, a key the cloud re-created. The cycle
// ends normally, the rest of the record is stored, the log names what was left out, and the
// pending till and sale of the same database still go up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/customers/cliente_resposta.hpp"

namespace talvery::sync::test {
namespace {

using standin::CloudStandin;
using standin::Reply;

struct CasoCiclo {
    const char* nome;
    const char* antes;  // rows the site holds before the cycle
    std::function<void(CloudStandin&)> nuvem;
    const char* consulta;  // what was stored of the record
    const char* guardado;
    const char* noLog;  // the line that names what was left out or moved; null: nothing
};

std::string texto(std::size_t n) { return std::string(n, 'x'); }

json::Value campo(const char* nome, json::Value valor) { return membro(nome, std::move(valor)); }

// The customer comparison lists customer 10, whose record the reply gives with `campos`.
void cliente(CloudStandin& s, const json::Value& campos) {
    s.route("POST", "CLIENTE/CONSULTAR/PDV",
            Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                        R"("cli_ds_md5":"md5-do-cliente-10"}],"ITENS_EXCLUIDOS":[]})"));
    s.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(resposta(campos)));
}

// A terminal of the walk: its comparison row and its record with mirror-screen lists.
void terminal(CloudStandin& s, int id, const std::string& codigo, const std::string& produtos) {
    const std::string chave = std::to_string(id);
    s.routine("TALVERY_PDV", "PDV_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"pdv_cd_pdv":)" + chave +
                          R"(,"pdv_ds_referencia":")" + codigo + R"(","pdv_ds_md5":"novo"}]})"));
    s.routine("PDV", "CONSULTAR_ITEM",
              Reply::json(R"({"RET":0,"OBJ":{"PDV_CD_PDV":)" + chave +
                          R"(,"PDV_DS_PDV":"Caixa",)"
                          R"("PDV_DS_REFERENCIA":")" +
                          codigo +
                          R"(","PDV_FL_TIPO":"P","PDV_DS_MD5":"novo"},)"
                          R"("IMAGENS":[{"TEI_CD_TELA_ESPELHO_IMAGEM":1,"TEI_CD_ORDEM":1,)"
                          R"("ARQ_DS_CHAVE":"img-1"}],"PRODUTOS":[)" +
                          produtos +
                          R"(],"IMAGEM_DESCANSO":[{"TED_CD_TELA_ESPELHO_DESCANSO":1,)"
                          R"("TED_CD_ORDEM":1,"ARQ_DS_CHAVE":"descanso-1"}]})"));
}

const CasoCiclo kCasos[] = {
    {"ClienteEmContaGerencialAusente", "",
     [](CloudStandin& s) {
         cliente(s, campo("cli_cd_plano_conta_gerencial", json::Value::number(std::int64_t{77})));
     },
     "select cli_cod_a || ':' || coalesce(cli_cd_plano_conta_gerencial::text, 'nulo') "
     "from clientes where idt = 10",
     "012345:nulo",
     "deixada de fora: clientes.cli_cd_plano_conta_gerencial = 77. Tabela: clientes chave: 10"},
    {"ClienteComAvisoLongo", "",
     [](CloudStandin& s) {
         cliente(s, campo("cli_ds_aviso_frentista", json::Value::string(texto(1000))));
     },
     "select length(avisofrentista) from clientes where idt = 10", "1000", nullptr},
    {"ClienteComObservacaoLonga", "",
     [](CloudStandin& s) {
         cliente(s, campo("cli_ds_obs_promissoria", json::Value::string(texto(250))));
     },
     "select length(cli_ds_obs_promissoria) from clientes where idt = 10", "250", nullptr},
    // A site whose schema already holds the pair's unique constraint.
    {"NotaEmpenhoRecriadaComOutraChave",
     "insert into nota_empenho (nem_cd_nota_empenho, nem_ds_descricao) values (1, 'Nota');"
     "insert into nota_empenho_cliente (nec_cd_nota_empenho_cliente, nec_cd_cliente,"
     " nec_cd_nota_empenho) values (5, 10, 1);"
     "alter table nota_empenho_cliente drop constraint if exists nota_empenho_cliente_un;"
     "alter table nota_empenho_cliente add constraint nota_empenho_cliente_un"
     " unique (nec_cd_cliente, nec_cd_nota_empenho)",
     [](CloudStandin& s) {
         s.routine("TALVERY_PDV", "NOTA_EMPENHO_CONSULTAR",
                   Reply::json(R"({"RET":0,"OBJ":[{"nem_cd_nota_empenho":1,)"
                               R"("nem_ds_descricao":"Nota"}]})"));
         s.routine("TALVERY_PDV", "NOTA_EMPENHO_CLIENTE_CONSULTAR",
                   Reply::json(R"({"RET":0,"OBJ":[{"nec_cd_nota_empenho_cliente":6,)"
                               R"("nec_cd_cliente":10,"nec_cd_nota_empenho":1}]})"));
     },
     "select string_agg(nec_cd_nota_empenho_cliente || ':' || nec_cd_cliente || ':' ||"
     " nec_cd_nota_empenho, ',') from nota_empenho_cliente",
     "6:10:1", nullptr},
    {"TanqueComNovoCodigoEMedidaDeCaixa",
     "insert into tanques (idt, codtan, tan_ds_md5) values (51, '01', 'velho');"
     "insert into fechacaixa (cai_cd_caixa, idt, dtmov, codpdv, turno) values"
     " (61, 71, '2026-04-05', '009', '1');"
     "insert into caixa_tanque_medida (ctm_cd_caixa_tanque_medida, ctm_vl_escritural,"
     " ctm_vl_digitada, ctm_ds_tanque_referencia, ctm_cd_caixa, ctm_fl_enviado)"
     " values (1, 10, 9, '01', 61, 'S')",
     [](CloudStandin& s) {
         s.routine("TALVERY_PDV", "TANQUE_CONSULTAR",
                   Reply::json(R"({"RET":0,"OBJ":[{"TAN_CD_TANQUE":51,"TAN_DS_MD5":"novo"}]})"));
         s.route("GET", "TANQUE/51/PDV",
                 Reply::json(R"({"RET":0,"OBJ":{"TAN_CD_TANQUE":51,"TAN_DS_REFERENCIA":"02",)"
                             R"("TAN_DS_MD5":"novo","PRL_FL_GERA_LMC":"N"}})"));
     },
     "select (select string_agg(codtan || ':' || tan_ds_md5, ',') from tanques) || ' ' ||"
     " (select string_agg(ctm_ds_tanque_referencia, ',') from caixa_tanque_medida)",
     "02:novo 02",
     "Registro movido para o novo código: caixa_tanque_medida.ctm_ds_tanque_referencia, "
     "bombas.codtan, abastecimentos.tanque (1). Tabela: tanques chave: '01' -> '02'"},
    {"TerminalComNovoCodigoETelasEspelho",
     "insert into produtos (idt, codpro) values (102, '00102');"
     "insert into pdv (idt, codpdv, pdv, pdv_ds_md5) values (11, '005', 'Caixa', 'velho');"
     "insert into tela_espelho_imagem (tei_cd_tela_espelho_imagem, tei_cd_ordem, arq_ds_chave,"
     " pdv_ds_referencia) values (1, 1, 'img-1', '005');"
     "insert into tela_espelho_produto (tep_cd_tela_espelho_produto, tep_cd_ordem, tep_cd_produto,"
     " pdv_ds_referencia) values (1, 1, 102, '005');"
     "insert into tela_espelho_descanso (ted_cd_tela_espelho_descanso, ted_cd_ordem,"
     " arq_ds_chave, pdv_ds_referencia) values (1, 1, 'descanso-1', '005')",
     [](CloudStandin& s) {
         terminal(s, 11, "006",
                  R"({"TEP_CD_TELA_ESPELHO_PRODUTO":1,"TEP_CD_ORDEM":1,)"
                  R"("TEP_CD_PRODUTO":102})");
     },
     "select (select codpdv from pdv where idt = 11) || ' ' ||"
     " (select string_agg(pdv_ds_referencia, ',') from (select pdv_ds_referencia from"
     " tela_espelho_imagem union all select pdv_ds_referencia from tela_espelho_produto"
     " union all select pdv_ds_referencia from tela_espelho_descanso) t)",
     "006 006,006,006", nullptr},
    {"EstacionamentoComProdutoAusente", "",
     [](CloudStandin& s) {
         s.routine("TALVERY_PDV", "CONTROLE_ESTACIONAMENTO_CONSULTAR",
                   Reply::json(R"({"RET":0,"OBJ":[{"cre_cd_controle_estacionamento":7,)"
                               R"("cre_cd_produto":999,"cre_ds_md5":"novo"}]})"));
         s.routine("CONTROLE_ESTACIONAMENTO", "CONSULTAR",
                   Reply::json(R"({"RET":0,"OBJ":{"CRE_CD_CONTROLE_ESTACIONAMENTO":7,)"
                               R"("CRE_CD_PRODUTO":999,"CRE_DS_MD5":"novo","ITENS":[)"
                               R"({"CRT_CD_CONTROLE_EST_TEMPO":1,)"
                               R"("CRT_CD_CONTROLE_ESTACIONAMENTO":7,"CRT_CD_DE":0,)"
                               R"("CRT_CD_ATE":60,"CRT_VL_VALOR":8}]}})"));
     },
     "select cre_cd_controle_estacionamento || ':' || coalesce(cre_cd_produto::text, 'nulo')"
     " || ':' || (select count(*) from controle_estacionamento_tempo)"
     " from controle_estacionamento",
     "7:nulo:1",
     "deixada de fora: controle_estacionamento.cre_cd_produto = 999. "
     "Tabela: controle_estacionamento chave: 7"},
    {"TelaEspelhoComProdutoAusente", "insert into produtos (idt, codpro) values (102, '00102')",
     [](CloudStandin& s) {
         terminal(s, 12, "007",
                  R"({"TEP_CD_TELA_ESPELHO_PRODUTO":1,"TEP_CD_ORDEM":1,"TEP_CD_PRODUTO":102},)"
                  R"({"TEP_CD_TELA_ESPELHO_PRODUTO":2,"TEP_CD_ORDEM":2,"TEP_CD_PRODUTO":999})");
     },
     "select (select codpdv from pdv where idt = 12) || ' ' ||"
     " (select string_agg(tep_cd_produto::text, ',') from tela_espelho_produto) || ' ' ||"
     " (select count(*) from tela_espelho_imagem)",
     "007 102 1",
     "deixada de fora: tela_espelho_produto.tep_cd_produto = 999. Tabela: pdv chave: 12"},
    {"PremiacaoComPrazoAusente", "insert into prazos (idt, codpra) values (1, '001')",
     [](CloudStandin& s) {
         s.routine("PREMIACAO_ACUMULADA", "CONSULTA_PREMIACAO_UNIDADE_NEGOCIO",
                   Reply::json(R"({"RET":0,"OBJ":[{"pac_cd_premiacao_acumulada":5,)"
                               R"("pac_ds_md5":"novo"}]})"));
         s.routine("PREMIACAO_ACUMULADA", "CONSULTAR_ITEM",
                   Reply::json(R"({"RET":0,"OBJ":{"PAC_CD_PREMIACAO_ACUMULADA":5,)"
                               R"("PAC_DS_PREMIACAO_ACUMULADA":"Clube","PAC_DS_MD5":"novo"},)"
                               R"("PRAZO":[{"PRP_CD_PREMIACAO_PRAZO":51,)"
                               R"("PRP_CD_PREMIACAO_ACUMULADA":5,"PRP_CD_PRAZO":1},)"
                               R"({"PRP_CD_PREMIACAO_PRAZO":52,)"
                               R"("PRP_CD_PREMIACAO_ACUMULADA":5,"PRP_CD_PRAZO":999}],)"
                               R"("PRODUTO_RESGATE":[{"PPR_CD_PREMIACAO_PRODUTO_RESGATE":53,)"
                               R"("PPR_CD_PREMIACAO_ACUMULADA":5,"PPR_CD_PRODUTO":102}]})"));
     },
     "select (select pac_ds_premiacao_acumulada from premiacao_acumulada) || ' ' ||"
     " (select string_agg(prp_cd_prazo::text, ',') from premiacao_prazo) || ' ' ||"
     " (select string_agg(ppr_cd_produto::text, ',') from premiacao_produto_resgate)",
     "Clube 1 102",
     "deixada de fora: premiacao_prazo.prp_cd_prazo = 999. Tabela: premiacao_acumulada chave: 5"},
    {"EmpresaComCamposLargos", "",
     [](CloudStandin& s) {
         json::Value e = json::parse(R"({"unn_cd_unidade_negocio":1,)"
                                     R"("unn_ds_cnpj":"12345678000195",)"
                                     R"("unn_ds_representante_nome":"",)"
                                     R"("unn_ds_representante_telefone":""})");
         e.add("rep_ds_link_suporte", json::Value::string(texto(255)));
         e.add("mpr_ds_url", json::Value::string(texto(200)));
         e.add("cha_ds_email", json::Value::string(texto(200)));
         e.add("itk_ds_token_rti_gotas", json::Value::string(texto(1000)));
         s.route("GET", "UNIDADE_NEGOCIO/PDV", Reply::json(json::write(e)));
     },
     "select length(rep_ds_link_suporte) || ',' || length(mpr_ds_url) || ',' ||"
     " length(cha_ds_email) || ',' || length(itk_ds_token_rti_gotas) from empresa",
     "255,200,200,1000", nullptr},
};

class ReferenciasCiclo : public CycleTest, public ::testing::WithParamInterface<CasoCiclo> {
  protected:
    void SetUp() override {
        CycleTest::SetUp();
        aplicarListas();
        conn_.exec(std::string(schema::siteAdditions()));
        // A closed till whose sales are all in the cloud, and an open one with a sale to send.
        conn_.exec(
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt, fechado,"
            " integracaoweb) values (2, '2026-04-06', '1', '002', 802, 'S', 'N'),"
            " (1, '2026-04-06', '1', '001', 801, null, 'N');"
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
            " (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765);"
            "insert into pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv,"
            " integracaoweb, ven_fl_pedido_finalizado, valortotal, hsmov, ven_ts_venda) values"
            " ('00000001', '65', 10, '0', '2026-04-06', '1', '001', 'N', 'S', 0, '10:00:00',"
            " '2026-04-06 10:00:01');"
            "insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_fl_vintoraweb)"
            " values ('00000001', 1, 'A', 'N')");
        standin.routine("TALVERY_PDV", "CAIXA_FECHAR", Reply::json(R"({"RET":0,"OBJ":{}})"));
    }
};

TEST_P(ReferenciasCiclo, TheCycleStoresTheRestOfTheRecordAndGoesOnToTheTillsAndSales) {
    const CasoCiclo& caso = GetParam();
    if (*caso.antes) conn_.exec(caso.antes);
    caso.nuvem(standin);
    criar();

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);

    const std::string log = logText();
    EXPECT_FALSE(fim.has_value()) << log;
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u) << log;
    EXPECT_EQ(scalar(caso.consulta), caso.guardado) << log;
    if (caso.noLog) {
        EXPECT_EQ(ocorrencias(log, caso.noLog), 1u) << log;
    } else {
        EXPECT_EQ(ocorrencias(log, "deixada de fora"), 0u) << log;
    }
    // The till and the sale of the same database went up in that same cycle.
    const auto fechamentos = standin.received("POST", "TALVERY_PDV/CAIXA_FECHAR");
    ASSERT_EQ(fechamentos.size(), 1u) << log;
    EXPECT_NE(fechamentos[0].body.find(R"("CAI_CD_CAIXA":802)"), std::string::npos);
    EXPECT_EQ(scalar("select integracaoweb from fechacaixa where cai_cd_caixa = 2"), "S");
    EXPECT_EQ(standin.count("POST", "TALVERY_PDV/VENDA_INCLUIR_NOVO"), 1u) << log;
    EXPECT_EQ(scalar("select integracaoweb from pedido where codi = '00000001'"), "S");
}

INSTANTIATE_TEST_SUITE_P(Registros, ReferenciasCiclo, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
