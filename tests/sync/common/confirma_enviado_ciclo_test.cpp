// A change made at the site while its row is on its way to the cloud, through the running
// program's cycle: the stand-in changes the row before it answers, the cloud accepts what it was
// sent, and the changed row stays pending; the next cycle sends the change and marks it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Reply;

struct MudancaNoEnvio {
    const char* nome;
    const char* semente;
    const char* rotina;
    const char* funcao;
    const char* aceite;   // the cloud's acceptance
    const char* mudanca;  // what the site changes while the reply is held
    const char* estado;   // the row's sent flag and the changed value, as one text
    const char* membro;   // the member of the packet that carries the changed value
    const char* antes;    // that member's text in the first packet
    const char* depois;   // and in the packet of the next cycle
    const char* enviado;  // the estado once the change went up
    const char* pendente;  // the estado while the change waits
    // A later step of the same cycle sends what the row's own upload left pending (the NFC-e
    // step after the sales upload): the change goes up within the first cycle, once.
    bool mesmoCiclo = false;
};

// A registered till, issuer and terminal, and one finished sale of theirs, pending.
const std::string kVendaPendente =
    "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
    " (1, '2026-04-06', '1', '001', 801);"
    "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values"
    " (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765);"
    "insert into pdv (codpdv, idt, tipo) values ('001', 31, 'M');"
    "insert into pedido (codi, ven_ds_modelo, idecf, cupom, dtem, turno, pdv, integracaoweb,"
    " ven_fl_pedido_finalizado, ven_ds_uuid, valortotal, hsmov, ven_ts_venda, placa) values"
    " ('00000001', '02', 10, '0', '2026-04-06', '1', '001', 'N', 'S',"
    " '20120120-0000-4000-8000-000000000001', 0, '10:00:00', '2026-04-06 10:00:00', 'ABC1234');";
// The same sale with its authorised NFC-e.
const std::string kVendaComNfce =
    kVendaPendente +
    "update pedido set ven_ds_modelo = '65' where codi = '00000001';"
    "insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_fl_vintoraweb, nfc_ds_chave)"
    " values ('00000001', 1, 'A', 'N', 'CHAVE1')";

// The same sale paid with pre-paid credit, carrying its signed document.
const std::string kVendaPrePagaAssinada =
    kVendaPendente +
    "insert into prazos (codpra, idt, tpprazo) values ('005', 905, 'PRE');"
    "insert into formaspagrecebida (nomeforma, valor, pedido, codpra, data) values"
    " ('PRE PAGO', 5, '00000001', '005', '2026-04-06');"
    "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
    " doa_cd_tipo_documento, doa_ds_base64_png, doa_ds_assinatura_base64_png,"
    " doa_bl_integrado) values (1, 1, 2, 'ZG9j', 'YQ==', false)";

const MudancaNoEnvio kCasos[] = {
    {"Password",
     "insert into funcionarios (idt, matr, nome, senha, inativo, fun_ds_integracaoweb)"
     " values (70, '700', 'Frentista', 'velha', 'N', 'N')",
     "TALVERY_PDV", "ATUALIZA_SENHA_FUNCIONARIO", R"({"RET":0})",
     "update funcionarios set senha = 'nova', fun_ds_integracaoweb = 'N' where idt = 70",
     "select fun_ds_integracaoweb || ':' || senha from funcionarios where idt = 70",
     "fup_ds_senha", "velha", "nova", "S:nova", "N:nova"},
    {"NozzleChange",
     "insert into bombas (idt, codbom, codpro, bic_cd_concentrador,"
     " bic_fl_multiplicador_atualizado, bic_fl_integracaoweb) values (61, '61', '00017', 1,"
     " 'N', 'N')",
     "TALVERY_PDV", "ALTERAR_BICO", R"({"RET":0})",
     "update bombas set bic_cd_concentrador = 9, bic_fl_integracaoweb = 'N' where idt = 61",
     "select bic_fl_integracaoweb || ':' || bic_cd_concentrador from bombas where idt = 61",
     "BIC_CD_CONCENTRADOR", "1", "9", "S:9", "N:9"},
    // The multiplier goes up as the whole nozzle; the mark covers the multiplier it carried.
    {"NozzleMultiplier",
     "insert into bombas (idt, codbom, codpro, multiplicador, bic_fl_multiplicador_atualizado,"
     " bic_fl_integracaoweb) values (62, '62', '00017', 2, 'S', 'S')",
     "BICO", "ATUALIZAR_MULTIPLICADOR_BICO", R"({"RET":0})",
     "update bombas set multiplicador = 3, bic_fl_multiplicador_atualizado = 'S' where idt = 62",
     "select bic_fl_multiplicador_atualizado || ':' || multiplicador from bombas where idt = 62",
     "BIC_CD_MULTIPLICADOR", "2", "3", "N:3", "S:3"},
    {"TerminalKey",
     "insert into pdv (idt, codpdv) values (31, '01');"
     "insert into configpista (controle, codpdv, chave_configuracao, valor_configuracao,"
     " tipo, grupo, pdc_cd_pdv_configuracao, integracaoweb) values (5, '01', 'TEMPO_ESPERA',"
     " '10', 'B', 'GERAL', 55, 'N')",
     "TALVERY_PDV", "ALTERAR_PDV_CONFIGURACAO", R"({"RET":0})",
     "update configpista set valor_configuracao = '30', integracaoweb = 'N' where controle = 5",
     "select integracaoweb || ':' || valor_configuracao from configpista where controle = 5",
     "PDC_DS_VALOR", "10", "30", "S:30", "N:30"},
    {"Driver",
     "insert into cliente_motorista (idt, nome, cpf, codigo_cliente, clm_ds_integracaoweb)"
     " values (81, 'Motorista', '00000000081', '999', 'N')",
     "TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", R"({"RET":0,"VEICULO":[],"VEICULO_MOTORISTA":[]})",
     "update cliente_motorista set nome = 'Outro Nome', clm_ds_integracaoweb = 'N'"
     " where idt = 81",
     "select clm_ds_integracaoweb || ':' || nome from cliente_motorista where idt = 81",
     "CLM_DS_CLIENTE_MOTORISTA", "Motorista", "Outro Nome", "S:Outro Nome", "N:Outro Nome"},
    {"SatDevice",
     "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento,"
     " sae_fl_integracaoweb, sae_cd_idt) values (7, 'SAT 7', 'N', 77)",
     "TALVERY_PDV", "ALTERAR_SAT_EQUIPAMENTO", R"({"RET":0})",
     "update sat_equipamento set sae_ds_sat_equipamento = 'SAT novo', sae_fl_integracaoweb = 'N'"
     " where sae_cd_sat_equipamento = 7",
     "select sae_fl_integracaoweb || ':' || sae_ds_sat_equipamento from sat_equipamento"
     " where sae_cd_sat_equipamento = 7",
     "SAE_DS_SAT_EQUIPAMENTO", "SAT 7", "SAT novo", "S:SAT novo", "N:SAT novo"},
    // An open fueling the forecourt changes while it goes up: the mark holds every column the
    // selection read, so it stays pending and goes again as it now stands.
    {"OpenFueling",
     "insert into abastecimentos (controle, imprimiu, vintoraweb, bomba, tanque, codpro, litros,"
     " pu, total, encerrante, string_full, data, hora) values (61, null, 'N', '01', '01',"
     " '00101', 30.5, 5.99, 182.70, 10030.5, 'BICO01;61', '2026-04-06', '08:10:00')",
     "TALVERY_PDV", "INCLUIR_ABASTECIMENTO_PENDENTE", R"({"RET":0})",
     "update abastecimentos set string_full = 'BICO01;61;P1' where controle = 61",
     "select vintoraweb || ':' || string_full from abastecimentos where controle = 61",
     "ABT_DS_STRING_FULL", "BICO01;61", "BICO01;61;P1", "S:BICO01;61;P1", "N:BICO01;61;P1"},
    // The till's device is the local code, which the packet names by the device's cloud
    // identifier.
    {"TerminalSatDevice",
     "insert into sat_equipamento (sae_cd_sat_equipamento, sae_ds_sat_equipamento,"
     " sae_fl_integracaoweb, sae_cd_idt) values (7, 'SAT 7', 'S', 77), (8, 'SAT 8', 'S', 88);"
     "insert into pdv (idt, codpdv, pdv_cd_sat_equipamento, pdv_bl_alterado)"
     " values (31, '01', 7, true)",
     "TALVERY_PDV", "ALTERAR_PDV_COM_SAT_EQUIPAMENTO", R"({"RET":0})",
     "update pdv set pdv_cd_sat_equipamento = 8, pdv_bl_alterado = true where idt = 31",
     "select case when pdv_bl_alterado then 'N' else 'S' end || ':' || pdv_cd_sat_equipamento"
     " from pdv where idt = 31",
     "PDV_CD_SAT_EQUIPAMENTO", "77", "88", "S:8", "N:8"},
    // A sale's signature the till replaces while the cloud holds its answer.
    {"SaleSignature",
     "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('00000009', 'S', 99);"
     "insert into financeiro (codi, docu, nota_base64, not_bl_assinatura_enviada) values"
     " (9, '00000009', 'bm90YQ==', false)",
     "TALVERY_PDV", "INCLUIR_ASSINATURA_FINANCEIRO", R"({"RET":0})",
     "update financeiro set nota_base64 = 'b3V0cmE=' where codi = 9",
     "select not_bl_assinatura_enviada::text || ':' || nota_base64 from financeiro"
     " where codi = 9",
     "nota_base64", "bm90YQ==", "b3V0cmE=", "true:b3V0cmE=", "false:b3V0cmE="},
    // A stand-alone card receipt whose amount the till corrects on its way.
    {"StandAloneCard",
     "insert into cartes (controle, docu, codadm, valor, car_fl_enviado,"
     " car_bl_lancamento_avulso) values (4, '', '01', 15, 'N', true)",
     "CARTAO", "INCLUIR", R"({"RET":0})", "update cartes set valor = 20 where controle = 4",
     "select car_fl_enviado || ':' || valor::int from cartes where controle = 4",
     "CAR_VL_CARTAO", "15", "20", "S:20", "N:20"},
    // The cards of a sale the cloud holds go up together; each is marked as it was read.
    {"SaleCard",
     "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('00000001', 'S', 5);"
     "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
     " (4, '00000001', '01', 15, 'N')",
     "TALVERY_PDV", "ATUALIZA_CARTOES_DA_VENDA", R"({"RET":0})",
     "update cartes set valor = 20 where controle = 4",
     "select car_fl_enviado || ':' || valor::int from cartes where controle = 4",
     "CARTOES.CAR_VL_CARTAO", "15", "20", "S:20", "N:20"},
    // A pre-paid movement whose amount the till corrects on its way.
    {"PrePaid",
     "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
     " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb) values"
     " (7, '2026-04-06 10:00', 50, 512, '2026-04-06', '1', '001', 'N')",
     "TALVERY_PDV", "PRE_PAGO", R"({"RET":0})",
     "update pre_pago set pre_vl_pre_pago = 60 where pre_cd_pre_pago = 7",
     "select pre_ds_integracaoweb || ':' || pre_vl_pre_pago::int from pre_pago"
     " where pre_cd_pre_pago = 7",
     "prePago.preVlPrePago", "50", "60", "S:60", "N:60"},
    // Its signed document, signed again on its way: the movement waits with it.
    {"PrePaidSignedDocument",
     "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
     " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb) values"
     " (7, '2026-04-06 10:00', 50, 512, '2026-04-06', '1', '001', 'N');"
     "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
     " doa_cd_tipo_documento, doa_ds_base64_png, doa_ds_assinatura_base64_png,"
     " doa_bl_integrado) values (1, 7, 1, 'ZG9j', 'YQ==', false)",
     "TALVERY_PDV", "PRE_PAGO", R"({"RET":0})",
     "update documentos_assinados set doa_ds_assinatura_base64_png = 'Yg==' where"
     " doa_cd_documento = 7",
     "select pre_ds_integracaoweb || ':' || doa_bl_integrado || ':' ||"
     " doa_ds_assinatura_base64_png from pre_pago, documentos_assinados"
     " where pre_cd_pre_pago = 7 and doa_cd_documento = 7",
     "documentoAssinado.assinatura", "YQ==", "Yg==", "S:true:Yg==", "N:false:Yg=="},
    // A value exchange whose note the till corrects on its way: it keeps the cloud's number
    // and goes again with it.
    {"ValueExchange",
     "insert into troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
     " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
     " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
     " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
     " trv_fl_status, trv_fl_integracaoweb, trv_ts_inclusao, trv_tx_obs) values"
     " (1, 'TV1', 40, 3, 12, 30, 30, 0, 30, 0, 0, 0, 0, 0, 30, 'I', 'N', '2026-04-06 10:00',"
     " 'troca')",
     "TALVERY_PDV", "INCLUIR_TROCA_VALORES", R"({"RET":0,"OBJ":{"trv_cd_troca_valores":900}})",
     "update troca_valores set trv_tx_obs = 'troca corrigida' where trv_cd_troca_valores = 1",
     "select coalesce(trv_cd_idt, 0) || ':' || trv_fl_integracaoweb || ':' || trv_tx_obs"
     " from troca_valores where trv_cd_troca_valores = 1",
     "TROCA.TRV_TX_OBS", "troca", "troca corrigida", "900:S:troca corrigida",
     "900:N:troca corrigida"},
    // A sale whose plate the till corrects while the cloud holds its answer: it keeps the
    // cloud's number, stays pending and goes again as it now stands.
    {"Sale", kVendaPendente.c_str(), "TALVERY_PDV", "VENDA_INCLUIR_NOVO",
     R"({"RET":0,"OBJ":[{"VEN_DS_REFERENCIA":"00000001","VEN_CD_VENDA":901,)"
     R"("VEN_FL_CANCELADA":"N"}]})",
     "update pedido set placa = 'XYZ9876' where codi = '00000001'",
     "select integracaoweb || ':' || coalesce(ven_cd_venda::text, '-') || ':' || placa"
     " from pedido where codi = '00000001'",
     "VEN_DS_PLACA", "ABC1234", "XYZ9876", "S:901:XYZ9876", "N:901:XYZ9876"},
    // A pre-paid sale whose signed document the till signs again on its way: the document goes
    // up only inside its sale, so the sale keeps the cloud's number and waits with it.
    {"SaleSignedDocument", kVendaPrePagaAssinada.c_str(), "TALVERY_PDV", "VENDA_INCLUIR_NOVO",
     R"({"RET":0,"OBJ":[{"VEN_DS_REFERENCIA":"00000001","VEN_CD_VENDA":901,)"
     R"("VEN_FL_CANCELADA":"N"}]})",
     "update documentos_assinados set doa_ds_assinatura_base64_png = 'Yg==' where"
     " doa_cd_documento = 1",
     "select integracaoweb || ':' || coalesce(ven_cd_venda::text, '-') || ':' ||"
     " doa_bl_integrado || ':' || doa_ds_assinatura_base64_png from pedido, documentos_assinados"
     " where codi = '00000001' and doa_cd_documento = 1",
     "DOCUMENTO_ASSINADO.ASSINATURA", "YQ==", "Yg==", "S:901:true:Yg==", "N:901:false:Yg=="},
    // The sale's NFC-e, whose key the till rewrites on its way: the sale stands sent, and the
    // NFC-e step of the same cycle sends the document as it now stands.
    {"SaleNfce", kVendaComNfce.c_str(), "TALVERY_PDV", "INCLUIR_NFCE", R"({"RET":0})",
     "update nfce set nfc_ds_chave = 'CHAVE2' where nfc_cd_pedido = '00000001'",
     "select p.integracaoweb || ':' || n.nfc_fl_vintoraweb || ':' || n.nfc_ds_chave"
     " from nfce n join pedido p on p.codi = n.nfc_cd_pedido",
     "NFC_DS_CHAVE", "CHAVE1", "CHAVE2", "S:S:CHAVE2", "S:N:CHAVE2", true},
};

class ConfirmaEnviadoCiclo : public CycleTest,
                             public ::testing::WithParamInterface<MudancaNoEnvio> {};

// The member's text in each packet the stand-in received on the case's route.
std::vector<std::string> valoresEnviados(const standin::CloudStandin& standin,
                                         const MudancaNoEnvio& c) {
    std::vector<std::string> valores;
    for (const auto& pedido :
         standin.received("POST", std::string(c.rotina) + "/" + std::string(c.funcao))) {
        const json::Value pacote = json::parse(pedido.body);
        // A packet that is a list of records (the sales, an NFC-e): its first record.
        const json::Value& corpo = pacote.isArray() && !pacote.empty() ? pacote.at(0) : pacote;
        // A member inside an object or a list is named "OUTER.MEMBER" (a list's first element).
        const std::string_view membro = c.membro;
        const std::size_t ponto = membro.find('.');
        const json::Value* v = corpo.findIgnoreCase(membro.substr(0, ponto));
        if (v && ponto != std::string_view::npos) {
            if (v->isArray()) v = v->empty() ? nullptr : &v->at(0);
            v = v && v->isObject() ? v->findIgnoreCase(membro.substr(ponto + 1)) : nullptr;
        }
        valores.push_back(v ? v->text() : "none");
    }
    return valores;
}

TEST_P(ConfirmaEnviadoCiclo, AChangeMadeWhileTheRowIsOnItsWayStaysPendingAndGoesUpNext) {
    const MudancaNoEnvio& c = GetParam();
    aplicarListas();
    // The columns the site's other programs add (the pre-paid transfers read them).
    conn_.exec(std::string(schema::siteAdditions()));
    conn_.exec(c.semente);
    criar();
    // The first packet: the site changes the row while the cloud holds its acceptance.
    int pedidos = 0;
    standin.routine(c.rotina, c.funcao, [&](const standin::ReceivedRequest&) {
        // The test's own session, idle while the cycle runs: a till's change at that moment.
        if (pedidos++ == 0) conn_.exec(c.mudanca);
        return Reply::json(c.aceite);
    });

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_FALSE(fim.has_value());
    const std::vector<std::string> ambos = {c.antes, c.depois};
    EXPECT_EQ(valoresEnviados(standin, c),
              c.mesmoCiclo ? ambos : std::vector<std::string>{c.antes});
    EXPECT_EQ(scalar(c.estado), c.mesmoCiclo ? c.enviado : c.pendente);
    EXPECT_EQ(ocorrencias(logText(), "Registro alterado durante o envio; fica pendente"), 1u);

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();

    EXPECT_EQ(valoresEnviados(standin, c), ambos);
    EXPECT_EQ(scalar(c.estado), c.enviado);
}

INSTANTIATE_TEST_SUITE_P(Confirmacoes, ConfirmaEnviadoCiclo, ::testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
