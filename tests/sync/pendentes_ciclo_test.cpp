// Changes the site made and has not sent yet, in rows a download of the same cycle also writes:
// the upload is refused in one real cycle of the running program, the download brings the cloud's
// older record, and the site's values stay with their pending flag; in the next cycle the upload
// is accepted, and what reached the stand-in both times is the site's values. A record the cloud
// removed meanwhile stays while its row holds the change, and goes once the change went up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"
#include "sync/customers/cliente_resposta.hpp"

namespace talvery::sync::test {
namespace {

using standin::CloudStandin;
using standin::Reply;

struct CasoPendente {
    const char* nome;
    const char* antes;   // the site's rows, its change pending
    const char* rotina;  // the upload that carries the change
    const char* funcao;
    const char* aceite;                        // the reply that accepts it
    std::function<void(CloudStandin&)> nuvem;  // the download of the cloud's older record
    // What the cloud lists once it took the change, where the same step reads it back.
    std::function<void(CloudStandin&)> aceita;
    const char* consulta;  // the change and its pending state
    const char* pendente;  // after the refused cycle
    const char* enviado;   // after the accepted one
    const char* noPacote;  // what each packet of the upload carries
};

// The terminal walk lists terminal 11 changed; its record names the cloud's older SAT device
// and gives the key TEMPO_ESPERA the cloud's older value.
void terminal(CloudStandin& s) {
    s.routine("TALVERY_PDV", "PDV_CONSULTAR",
              Reply::json(R"({"RET":0,"OBJ":[{"pdv_cd_pdv":11,"pdv_ds_referencia":"001",)"
                          R"("pdv_ds_md5":"novo"}]})"));
    s.routine("PDV", "CONSULTAR_ITEM",
              Reply::json(R"({"RET":0,"OBJ":{"PDV_CD_PDV":11,"PDV_DS_PDV":"Caixa 1",)"
                          R"("PDV_DS_REFERENCIA":"001","PDV_FL_TIPO":"P","PDV_DS_MD5":"novo"},)"
                          R"("SAT_EQUIPAMENTO":{"SAE_CD_REFERENCIA":1},)"
                          R"("CONFIGURACAO":[{"PDC_CD_PDV_CONFIGURACAO":7,)"
                          R"("PDV_DS_REFERENCIA":"001","PDC_DS_CHAVE":"TEMPO_ESPERA",)"
                          R"("PDC_DS_VALOR":"10","PDC_DS_VALOR_PADRAO":"10"}]})"));
}

// The customer comparison lists customer 10 changed; its record holds driver 701 as the cloud
// knew it, with a fingerprint record.
void cliente(CloudStandin& s) {
    s.route("POST", "CLIENTE/CONSULTAR/PDV",
            Reply::json(R"({"ITENS":[{"cli_cd_cliente":10,"cli_ds_referencia":"012345",)"
                        R"("cli_ds_md5":"md5-do-cliente-10"}],"ITENS_EXCLUIDOS":[]})"));
    s.routine("CLIENTE", "CONSULTAR_PDV", Reply::json(resposta()));
}

// The cloud's list of unused vouchers holds voucher 57 with the value it knows.
template <int valor>
void vales(CloudStandin& s) {
    s.routine(
        "VALE", "CONSULTAR_GERADO",
        Reply::json(R"({"RET":0,"OBJ":[{"val_cd_vale":57,"val_vl_vale":)" + std::to_string(valor) +
                    R"(,)"
                    R"("val_fl_tipo":"P","val_cd_unidade_negocio":1,"val_cd_sequencia":3,)"
                    R"("numero":101,"val_cd_cliente":0}]})"));
}

const CasoPendente kCasos[] = {
    {"DispositivoSatDoTerminal",
     "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento, sae_cd_idt,"
     " sae_fl_integracaoweb) values (1, 'Velho', 501, 'S'), (2, 'Novo', 502, 'S');"
     "insert into pdv (idt, codpdv, pdv, tipo, pdv_cd_sat_equipamento, pdv_bl_alterado,"
     " pdv_ds_md5) values (11, '001', 'Caixa 1', 'P', 2, true, 'velho');",
     "TALVERY_PDV",
     "ALTERAR_PDV_COM_SAT_EQUIPAMENTO",
     R"({"RET":0})",
     terminal,
     {},
     "select pdv_cd_sat_equipamento || ':' || pdv_bl_alterado from pdv where idt = 11",
     "2:true",
     "2:false",
     R"({"PDV_CD_PDV":11,"PDV_CD_SAT_EQUIPAMENTO":502})"},
    {"ChaveDeConfiguracao",
     "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento, sae_cd_idt,"
     " sae_fl_integracaoweb) values (1, 'Velho', 501, 'S');"
     "insert into pdv (idt, codpdv, pdv, tipo, pdv_cd_sat_equipamento, pdv_bl_alterado,"
     " pdv_ds_md5) values (11, '001', 'Caixa 1', 'P', 1, false, 'velho');"
     "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao,"
     " valor_padrao, pdc_cd_pdv_configuracao, integracaoweb) values"
     " (1, '001', 'TEMPO_ESPERA', '30', '10', 7, 'N')",
     "TALVERY_PDV",
     "ALTERAR_PDV_CONFIGURACAO",
     R"({"RET":0})",
     terminal,
     {},
     "select valor_configuracao || ':' || integracaoweb from configpista where controle = 1",
     "30:N",
     "30:S",
     R"("PDC_DS_VALOR":"30","PDC_DS_VALOR_PADRAO":"10")"},
    {"MotoristaDoCliente",
     "insert into clientes (idt, cli_cod_a, cli_nome_a, cli_ds_md5) values"
     " (10, '012345', 'Posto Amigo', 'velho');"
     "insert into cliente_motorista (idt, nome, cpf, codigo_cliente, clm_ds_senha,"
     " clm_ds_integracaoweb) values (701, 'Joana Site', '98765432100', '012345', 's', 'N');"
     "insert into biometria (bio_cd_biometria, bio_ds_digital, bio_cd_dedo, bio_cd_tipo,"
     " bio_cd_registro) values (801, 'BBBB', 2, 1, 701)",
     "TALVERY_PDV",
     "ATUALIZA_CPF_MOTORISTA",
     R"({"RET":0,"VEICULO":[],"VEICULO_MOTORISTA":[]})",
     cliente,
     {},
     "select m.nome || ':' || m.cpf || ':' || m.clm_ds_integracaoweb || ':' ||"
     " (select string_agg(b.bio_ds_digital, ',') from biometria b where b.bio_cd_registro = 701)"
     " from cliente_motorista m where m.idt = 701",
     "Joana Site:98765432100:N:BBBB",
     "Joana Site:98765432100:S:BBBB",
     R"("CLM_DS_CPF":"98765432100","CLM_CD_CLIENTE":10,"CLM_DS_CLIENTE_MOTORISTA":"Joana Site")"},
    {"ValeDoSite",
     "insert into funcionarios (idt, matr, nome) values (7, '700', 'Ana');"
     "insert into fechacaixa (dtmov, turno, codpdv, idt, matricula, fechado, integracaoweb)"
     " values ('2025-05-23', '1', '01', 70, '700', 'S', 'S');"
     "insert into creditoscliente (idcreditoscliente, val_cd_vale, numero_vale, valor,"
     " val_fl_tipo, integracaoweb, val_cd_sequencia, val_cd_unidade_negocio, movtogerado,"
     " turnogerado, pdvgerado, funcgerado) values"
     " (1, 57, 101, 30, 'P', 'N', 3, 1, '2025-05-23', '1', '01', '700')",
     "TALVERY_PDV", "INCLUIR_VALE", R"({"RET":0,"VAL_CD_VALE":57})", vales<10>, vales<30>,
     "select valor::numeric(15,2) || ':' || integracaoweb from creditoscliente"
     " where idcreditoscliente = 1",
     "30.00:N", "30.00:S", R"("VAL_VL_VALE":30,"VAL_CD_CAIXA":70)"},
};

class PendentesCiclo : public CycleTest, public ::testing::WithParamInterface<CasoPendente> {};

TEST_P(PendentesCiclo, ARefusedChangeOutlivesTheDownloadAndGoesUpWithTheSiteValues) {
    const CasoPendente& c = GetParam();
    aplicarListas();
    conn_.exec(c.antes);
    criar();
    c.nuvem(standin);
    standin.routine(c.rotina, c.funcao,
                    std::vector<Reply>{Reply::json(R"({"RET":2})"), Reply::json(c.aceite)});
    const std::string rota = std::string(c.rotina) + "/" + c.funcao;

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(scalar(c.consulta), c.pendente) << logText();
    auto envios = standin.received("POST", rota);
    ASSERT_EQ(envios.size(), 1u) << logText();
    EXPECT_NE(envios[0].body.find(c.noPacote), std::string::npos) << envios[0].body;
    if (c.aceita) c.aceita(standin);

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(scalar(c.consulta), c.enviado) << logText();
    envios = standin.received("POST", rota);
    ASSERT_EQ(envios.size(), 2u);
    EXPECT_NE(envios[1].body.find(c.noPacote), std::string::npos) << envios[1].body;

    EXPECT_FALSE(fim.has_value());
    // The upload engine reports the cloud's refusal of the row once, with its line; nothing
    // else is reported.
    EXPECT_EQ(ocorrencias(logText(), "Registro recusado pela nuvem, fica pendente: "), 1u)
        << logText();
    const auto relatos = standin.received("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR");
    EXPECT_EQ(relatos.size(), 1u) << logText();
    for (const auto& r : relatos) {
        EXPECT_NE(r.body.find("Registro recusado pela nuvem"), std::string::npos) << r.body;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, PendentesCiclo, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

// A record the cloud removed (its walk lists only another record, which the site holds as the
// cloud does) whose row still holds the site's change.
struct CasoRemovido {
    const char* nome;
    const char* antes;
    const char* tabela;
    const char* linha;  // the row's condition
    const char* rota;   // the upload of its change
    const char* lista;  // the walk's routine
    const char* outro;  // the other record, as the walk lists it
};

const CasoRemovido kRemovidos[] = {
    {"SenhaDoFuncionario",
     "insert into funcionarios (idt, nome, matr, senha, inativo, fun_ds_integracaoweb, fun_ds_md5)"
     " values (8, 'Davi', '0008', 'Troca#88', 'N', 'N', 'm8'),"
     " (9, 'Eva', '0009', 'x', 'N', 'S', 'm9')",
     "funcionarios", "idt = 8", "TALVERY_PDV/ATUALIZA_SENHA_FUNCIONARIO", "FUNCIONARIO_CONSULTAR",
     R"({"fun_cd_funcionario":9,"fun_ds_referencia":"0009","fun_ds_md5":"m9"})"},
    {"MultiplicadorDoBico",
     "insert into bombas (idt, codbom, codpro, multiplicador, bic_fl_multiplicador_atualizado,"
     " bic_fl_integracaoweb, bic_ds_md5) values (62, '62', '00017', 3, 'S', 'S', 'b62'),"
     " (63, '63', '00017', 1, 'N', 'S', 'b63')",
     "bombas", "idt = 62", "BICO/ATUALIZAR_MULTIPLICADOR_BICO", "BICO_CONSULTAR",
     R"({"bic_cd_bico":63,"bic_ds_referencia":"63","bic_ds_md5":"b63"})"},
    {"CodigoDoBico",
     "insert into bombas (idt, codbom, codpro, bic_cd_concentrador, bic_fl_integracaoweb,"
     " bic_ds_md5) values (61, '61', '00017', 9, 'N', 'b61'), (63, '63', '00017', 1, 'S', 'b63')",
     "bombas", "idt = 61", "TALVERY_PDV/ALTERAR_BICO", "BICO_CONSULTAR",
     R"({"bic_cd_bico":63,"bic_ds_referencia":"63","bic_ds_md5":"b63"})"},
    {"BandeiraTef",
     "insert into administradora (idt, codadm, nomadm, bandeira_tef, bandeira_tef_configurada,"
     " adm_ds_md5) values (8, '008', 'MASTERCARD', 'MASTERCARD', 'S', 'a8'),"
     " (9, '009', 'ELO', 'ELO', 'N', 'a9')",
     "administradora", "idt = 8", "ADMINISTRADORA/CONFIGURAR_BANDEIRA_TEF",
     "ADMINISTRADORA_CONSULTAR",
     R"({"adm_cd_administradora":9,"adm_ds_referencia":"009","adm_ds_md5":"a9"})"},
};

class RemovidoCiclo : public CycleTest, public ::testing::WithParamInterface<CasoRemovido> {
  protected:
    std::string linha() {
        const CasoRemovido& c = GetParam();
        return scalar(
            "select (to_jsonb(x) - array['bic_ds_md5', 'fun_ds_md5', 'adm_ds_md5'])"
            "::text from " +
            std::string(c.tabela) + " x where " + c.linha);
    }
};

// The removal waits while the upload is refused, the row unchanged; once the change went up,
// the next walk removes it.
TEST_P(RemovidoCiclo, ARemovedRecordStaysWhileItsRowHoldsTheSitesChange) {
    const CasoRemovido& c = GetParam();
    aplicarListas();
    conn_.exec(c.antes);
    // The connect's own fills of the lists' new columns, on the rows as they now stand.
    aplicarListas();
    const std::string antes = linha();
    ASSERT_NE(antes, "<null>");
    criar();
    standin.routine("TALVERY_PDV", c.lista,
                    Reply::json(std::string(R"({"RET":0,"OBJ":[)") + c.outro + "]}"));
    standin.route("POST", c.rota,
                  std::vector<Reply>{Reply::json(R"({"RET":2})"), Reply::json(R"({"RET":0})")});

    EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(linha(), antes) << logText();
    EXPECT_NE(logText().find("Registro do site mantido: ainda não aceito pela nuvem. Tabela: "),
              std::string::npos);
    for (int ciclo = 0; ciclo < 2; ++ciclo) EXPECT_EQ(umCiclo(), EXIT_SUCCESS);
    EXPECT_EQ(standin.count("POST", c.rota), 2u) << logText();
    EXPECT_EQ(linha(), "<null>") << logText();
    EXPECT_FALSE(fim.has_value());
}

INSTANTIATE_TEST_SUITE_P(Casos, RemovidoCiclo, ::testing::ValuesIn(kRemovidos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
