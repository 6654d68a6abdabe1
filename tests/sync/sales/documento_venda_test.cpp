// The sale document against a real server and the stand-in: whole documents of a fixture of
// sales as the packet carries them (key order included), the issuer and coupon rules of each
// fiscal model, the pseudo-series row created once, the sub-records, and the fueling-order
// question answered, refused or left without an answer.
#include "sync/sales/documento_venda.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/error.hpp"
#include "framework/cloud/envelope.hpp"
#include "json/json.hpp"
#include "model/fuel/abastecimento_dao.hpp"
#include "model/sales/venda_dao.hpp"
#include "service/empresa/empresa_dao.hpp"
#include "service/process_end.hpp"
#include "sync/common/envio.hpp"
#include "sync/common/step_fixture.hpp"
#include "sync/sales/inclui_venda.hpp"
#include "sync/sales/leituras_venda.hpp"
#include "sync/sales/pagamentos_venda.hpp"

namespace talvery::sync::test {
namespace {

// Issuers (a printer, the NFC-e and NF-e pseudo-series, a SAT device by serial), a till, a
// customer, an employee.
constexpr const char* kCadastros = R"(
insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values
  (3, '001', 'ECF-1', 'MARCA', 'MODELO', 703), (10, 'NFC', 'NFCE', 'NFCE', 'NFCE', 765),
  (11, 'NFE', 'NFE', 'NFE', 'NFE', 755), (9, '009', '900123', 'SAT', 'SAT', 709);
insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values
  (1, '2026-04-06', '1', '001', 801);
insert into clientes (cli_cod_a, idt, cgccpf) values ('00012', 512, '11111111111');
insert into funcionarios (matr, idt) values ('00007', 607);
)";

// One sale per rule.
constexpr const char* kVendas = R"(
insert into pedido (codi, ven_ds_modelo, idecf, cupom, situ, dtem, turno, pdv, clie, vendedor,
                    ven_cd_venda, ven_cd_sinaliza_acres_desc, valortotal, hsmov, integracaoweb,
                    ven_ds_uuid, ven_cd_registro, ven_tx_motivo_cancelamento,
                    voa_cd_ordem_abastecimento, ven_ts_venda)
values
  ('00000201', '02', 3, '0', null, '2026-04-06', '1', '001', '00012', '00007', 9999, 0, 0,
   '10:00:00', 'N', '20120120-0000-4000-8000-000000000201', 21, null, null, '2026-04-06 10:00:00'),
  ('00000202', '65', 10, '0', null, '2026-04-06', '1', '009', '00099', '00099', null, 2, 0,
   '10:00:00', 'N', '20120120-0000-4000-8000-000000000202', null, null, null, '2026-04-06 10:00:00'),
  ('00000203', '65', 10, '5', 'X', null, null, null, null, null, null, 0, 0,
   '10:00:00', 'N', '20120120-0000-4000-8000-000000000203', null, 'DESISTIU', null, '2026-04-06 10:00:00'),
  ('00000204', '55', 11, '6', 'X', null, null, null, null, null, null, 0, 0,
   '10:00:00', 'N', '20120120-0000-4000-8000-000000000204', null, null, null, '2026-04-06 10:00:00'),
  ('00000205', '59', 3, '', 'X', null, null, null, null, null, null, 0, 0,
   '10:00:00', 'N', '20120120-0000-4000-8000-000000000205', null, 'ERRO', null, '2026-04-06 10:00:00'),
  ('00000206', '02', 3, '7', null, null, null, null, null, null, null, 0, 0,
   '10:00:00', 'N', '20120120-0000-4000-8000-000000000206', null, null, 'ORD-1', '2026-04-06 10:00:00');
insert into nfce (nfc_cd_pedido, nfc_cd_nota, nfc_fl_status, nfc_tx_xml_cancelamento,
                  nfc_tx_motivo_cancelamento) values
  ('00000202', 1234, 'A', null, null), ('00000203', 1235, 'C', '<canc/>', 'DESISTIU'),
  ('00000204', 1236, 'C', '<canc/>', null);
insert into sat (sat_ds_pedido, sat_cd_numero, sat_cd_numero_serie, sat_fl_status) values
  ('00000205', 4321, 900123, 'C');

insert into pedido_empenho (pde_codi_pedido, pde_cd_nota_empenho) values ('00000201', 44);
insert into venda_centro_custo (vcc_cd_venda_centro_custo, vcc_ds_pedido,
                                vcc_cd_cliente_centro_custo) values (1, '00000201', 5);
insert into venda_motorista (vmo_cd_venda_motorista, vmo_ds_pedido, vmo_ds_motorista) values
  (1, '00000201', 'JOSE');
insert into sistema_registro (sre_cd_registro, sre_ds_app, sre_ds_versao) values
  (21, 'TalveryPDV', '26.1');
insert into pedido_endereco (pee_ds_pedido, pee_ds_cnpj_cpf, pee_ds_cidade) values
  ('00000201', '22222222222', 'PALMAS');
insert into venda_abasteceai (vab_ds_venda_referencia, vab_fl_tipo, vab_ts_evento,
    vab_ds_id_pedido, vab_ds_id_transacao, vab_ds_qr_code, vab_vl_transacao, vab_vl_dinheiro,
    vab_vl_saldo) values ('00000201', 'A', '2026-04-06 10:00:00', 'P-1', 'T-1', 'QR-1', 12.5, 0,
    0);

insert into venda_valor (vvl_cd_venda_valor, vvl_ds_pedido, vvl_fl_tipo, vvl_bl_desconto,
                         vvl_vl_valor) values (1, '00000202', 'D', true, 1.5);
insert into venda_cupom (vdc_cd_venda_cupom, vdc_ds_pedido, vdc_fl_tipo, vdc_cd_cupom_desconto,
                         vdc_vl_valor) values (1, '00000202', 'P', 77, 2);

insert into financeiro (codi, docu, valor, not_cd_cliente_embarcacao, not_ds_rod_sindicato,
                        not_ds_rod_seap, not_vl_litragem, not_vl_valor_litro) values
  (601, '00000206', 12, null, null, null, null, null),
  (602, '00000206', 60.80, 3, 'S-1', 'P-2', 10.5, 5.79);
)";

// The keys of part 1 every sale here carries with the same value, in three runs that other keys
// fall between.
constexpr const char* kComum =
    R"("VEN_VL_VENDA":0,"VEN_CD_KM":0,"VEN_VL_HORIMETRO":0,"VEN_TM_VENDA":"10:00:00",)";
constexpr const char* kCashback = R"("VEN_BL_GERAR_CASHBACK":false,)";
constexpr const char* kIss = R"("VEN_VL_ISS":0,)";
constexpr const char* kFinais =
    R"("VEN_VL_DESCONTO_FINAL":0,"VEN_VL_ACRESCIMO_FINAL":0,"VEN_VL_PONTOS_PREMMIA":0,)"
    R"("VENDA_RESGATE_PONTOS":false)";
// What follows part 1 for a sale without items, payments or sub-records.
constexpr const char* kSemSubRegistros =
    R"("PAG":[],"VEP":[],"VENDA_VALOR":[],"VENDA_CUPOM":[],"VENDA_KIT":[])";

struct DocumentoCase {
    const char* name;
    const char* codigo;
    std::string esperado;  // the document as the packet carries it
    bool integraPorPdv = false;
};

void PrintTo(const DocumentoCase& c, std::ostream* os) { *os << c.name; }

std::vector<DocumentoCase> casos() {
    const std::string comum = kComum;
    // Part 1 of sale 00000201 after its reference, up to its last key.
    const std::string parte1de201 =
        comum +
        R"("VEN_FL_CANCELADA":"N","VEN_DS_CUPOM":"0","FUN_DS_REFERENCIA":"00007",)"
        R"("ECF_CD_REFERENCIA":3,"CLI_DS_REFERENCIA":"00012","VEN_DS_TURNO":"1",)"
        R"("VEN_DS_PDV":"001","VEN_DT_MOVIMENTO":"06/04/2026","VEN_FL_TIPO":"N",)"
        R"("VEN_DS_MODELO":"02","VEN_TS_VENDA":"06/04/2026 10:00:00",)" +
        kCashback +
        R"("VEN_CD_FUNCIONARIO":607,"VEN_CD_ECF":703,"VEN_CD_CLIENTE":512,"VEN_CD_CAIXA":801,)"
        R"("VEN_CD_REGISTRO":21,"VEN_DS_UUID":"20120120-0000-4000-8000-000000000201",)" +
        kIss + kFinais;
    const std::string subRegistrosDe201 =
        R"("VEN_CD_SINALIZA_ACRES_DESC":"0","ITENS":[],"PAG":[],"VEP":[],)"
        R"("CD_NOTA_EMPENHO":44,"CCC_CD_CLIENTE_CENTRO_CUSTO":5,"VMO_DS_MOTORISTA":"JOSE",)"
        R"("VENDA_ENDERECO":{"PEE_DS_PEDIDO":"00000201","PEE_DS_CIDADE":"PALMAS",)"
        R"("PEE_DS_CNPJ_CPF":"22222222222"},)"
        R"("ven_ds_registro_app":"TalveryPDV","ven_ds_registro_versao":"26.1",)"
        R"("VENDA_VALOR":[],"VENDA_CUPOM":[],"VENDA_KIT":[],)"
        R"("VEN_JS_ABASTECE_AI":{"VAB_FL_TIPO":"A","VAB_DS_VENDA_REFERENCIA":"00000201",)"
        R"("VAB_TS_EVENTO":"06/04/2026 10:00:00",)"
        R"("VAB_DS_ID_PEDIDO":"P-1","VAB_DS_ID_TRANSACAO":"T-1","VAB_DS_QR_CODE":"QR-1",)"
        R"("VAB_VL_TRANSACAO":12.5,"VAB_VL_DINHEIRO":0,)"
        R"("VAB_VL_SALDO":0,"VAB_VL_CASH_BACK_ACUMULADO":0}})";
    return {
        {"AnEcfSaleKeepsCouponZeroAndCarriesItsIdentifiersAndSubRecords", "00000201",
         R"({"VEN_DS_REFERENCIA":"00000201",)" + parte1de201 + "," + subRegistrosDe201},
        {"UnderIntegrationByTerminalTheUuidIsTheLastReference", "00000201",
         "{" + parte1de201 + R"(,"VEN_DS_REFERENCIA":"20120120-0000-4000-8000-000000000201",)" +
             subRegistrosDe201,
         true},
        {"AnNfceSaleTakesItsDocumentNumberAndItsFlagStaysInside", "00000202",
         R"({"VEN_DS_REFERENCIA":"00000202",)" + comum +
             R"("VEN_FL_CANCELADA":"N","VEN_DS_CUPOM":"1234","FUN_DS_REFERENCIA":"00099",)"
             R"("ECF_CD_REFERENCIA":10,"CLI_DS_REFERENCIA":"00099","VEN_DS_TURNO":"1",)"
             R"("VEN_DS_PDV":"009","VEN_DT_MOVIMENTO":"06/04/2026","VEN_FL_TIPO":"N",)"
             R"("VEN_DS_MODELO":"65","VEN_TS_VENDA":"06/04/2026 10:00:00",)"
             R"("VEN_CD_SINALIZA_ACRES_DESC":2,)" +
             kCashback +
             R"("VEN_CD_ECF":765,"VEN_DS_UUID":"20120120-0000-4000-8000-000000000202",)" + kIss +
             kFinais +
             R"(,"ITENS":[],"PAG":[],"VEP":[],)"
             R"("VENDA_VALOR":[{"VVL_CD_VENDA_VALOR":1,"VVL_DS_PEDIDO":"00000202",)"
             R"("VVL_FL_TIPO":"D","VVL_BL_DESCONTO":true,"VVL_VL_VALOR":1.5,)"
             R"("VVL_BL_FIDELIDADE":false}],)"
             R"("VENDA_CUPOM":[{"VDC_CD_VENDA_CUPOM":1,"VDC_DS_PEDIDO":"00000202",)"
             R"("VDC_FL_TIPO":"P","VDC_CD_CUPOM_DESCONTO":77,"VDC_VL_VALOR":2}],)"
             R"("VENDA_KIT":[]})"},
        {"ACancelledNfceSaleCarriesItsDocument", "00000203",
         R"({"VEN_DS_REFERENCIA":"00000203",)" + comum +
             R"("VEN_FL_CANCELADA":"S","VEN_DS_CUPOM":"5","ECF_CD_REFERENCIA":10,)"
             R"("VEN_FL_TIPO":"N","VEN_DS_MODELO":"65","VEN_TS_VENDA":"06/04/2026 10:00:00",)" +
             kCashback +
             R"("VEN_CD_ECF":765,"VEN_DS_UUID":"20120120-0000-4000-8000-000000000203",)" + kIss +
             R"("VEN_TX_MOTIVO_CANCELAMENTO":"DESISTIU",)" + kFinais +
             R"(,"VEN_CD_SINALIZA_ACRES_DESC":"0","ITENS":[],)"
             R"("NFCE":{"NFC_DS_PEDIDO":"00000203","NFC_CD_NUMERO":1235,"NFC_FL_STATUS":"C",)"
             R"("NFC_TX_XML_CANCELAMENTO":"<canc\/>","NFC_TX_MOTIVO_CANCELAMENTO":"DESISTIU",)"
             R"("XML_CANCELAMENTO":"<canc\/>"},)" +
             kSemSubRegistros + "}"},
        {"ACancelledModel55SaleCarriesNoNfce", "00000204",
         R"({"VEN_DS_REFERENCIA":"00000204",)" + comum +
             R"("VEN_FL_CANCELADA":"S","VEN_DS_CUPOM":"6","ECF_CD_REFERENCIA":11,)"
             R"("VEN_FL_TIPO":"N","VEN_DS_MODELO":"55","VEN_TS_VENDA":"06/04/2026 10:00:00",)" +
             kCashback +
             R"("VEN_CD_ECF":755,"VEN_DS_UUID":"20120120-0000-4000-8000-000000000204",)" + kIss +
             kFinais + R"(,"VEN_CD_SINALIZA_ACRES_DESC":"0","ITENS":[],)" + kSemSubRegistros + "}"},
        {"ACancelledSatSaleFindsItsDeviceBySerialAndCarriesItsReceipt", "00000205",
         R"({"VEN_DS_REFERENCIA":"00000205",)" + comum +
             R"("VEN_FL_CANCELADA":"S","VEN_DS_CUPOM":"4321","ECF_CD_REFERENCIA":9,)"
             R"("VEN_FL_TIPO":"N","VEN_DS_MODELO":"59","VEN_TS_VENDA":"06/04/2026 10:00:00",)" +
             kCashback +
             R"("VEN_CD_ECF":709,"VEN_DS_UUID":"20120120-0000-4000-8000-000000000205",)" + kIss +
             R"("VEN_TX_MOTIVO_CANCELAMENTO":"ERRO",)" + kFinais +
             R"(,"VEN_CD_SINALIZA_ACRES_DESC":"0","ITENS":[],)"
             R"("SAT":{"SAT_FL_STATUS":"C","SAT_DS_PEDIDO":"00000205","SAT_CD_NUMERO":4321,)"
             R"("SAT_CD_NUMERO_SERIE":900123,"SAT_TX_MOTIVO_CANCELAMENTO":"ERRO"},)" +
             kSemSubRegistros + "}"},
    };
}

class DocumentoTest : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        model::TAbastecimentoDao::definirSalIntegridade([] { return std::string("sal"); });
        conn_.exec(kCadastros);
        conn_.exec(kVendas);
    }
    void TearDown() override {
        model::TAbastecimentoDao::definirSalIntegridade({});
        StepTest::TearDown();
    }

    json::Value documento(model::TVenda& venda, bool integraPorPdv = false) {
        service::TEmpresa empresa;
        empresa.unn_bl_integra_por_pdv = integraPorPdv;
        return MontaDocumentoVenda(h_.dmp, venda, empresa);
    }
    // The document as the cloud client sends it: pairs of empty text dropped.
    std::string enviado(const char* codigo, bool integraPorPdv = false) {
        auto venda = model::TVendaDao::Read(codigo);
        return cloud::TratarPacote(json::write(documento(*venda, integraPorPdv)));
    }
};

class DocumentoDaVendaTest : public DocumentoTest,
                             public ::testing::WithParamInterface<DocumentoCase> {};

TEST_P(DocumentoDaVendaTest, IsTheDocumentTheCloudReads) {
    const DocumentoCase& c = GetParam();
    EXPECT_EQ(enviado(c.codigo, c.integraPorPdv), json::write(json::parse(c.esperado)));
    EXPECT_FALSE(h_.endedWith.has_value());
}

INSTANTIATE_TEST_SUITE_P(Vendas, DocumentoDaVendaTest, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentoTest, ABoatNoteGivesItsQuantitiesAsNumbers) {
    const json::Value doc = json::parse(enviado("00000206"));
    const json::Value* barco = doc.find("VENDA_EMBARCACAO");
    ASSERT_NE(barco, nullptr);
    EXPECT_EQ(json::write(*barco),
              R"({"VEB_CD_CLIENTE_EMBARCACAO":3,"VEB_DS_ROD_SINDICATO":"S-1",)"
              R"("VEB_DS_ROD_SEAP":"P-2","VEB_VL_QUANTIDADE":10.5,"VEB_VL_LITRO":5.79,)"
              R"("VEB_VL_TOTAL":60.8})");
    EXPECT_EQ(doc.members().back().name, "VENDA_EMBARCACAO");
}

TEST_F(DocumentoTest, ASaleRowsArrayGoesToTheLogOnlyWithRows) {
    enviado("00000202");
    EXPECT_EQ(contaLog("VENDA_VALOR:[{\"VVL_CD_VENDA_VALOR\":1"), 1u);
    EXPECT_EQ(contaLog("VENDA_CUPOM:[{"), 1u);
    EXPECT_EQ(contaLog("VENDA_KIT:"), 0u);
}

// The reads of the master rows a document looks up by code, as the log shows them.
constexpr std::string_view kLeiturasDeCadastro[] = {"where FECHACAIXA.TURNO  =",
                                                    "WHERE CLIENTES.cli_cod_a  =",
                                                    "WHERE FUNCIONARIOS.MATR  =",
                                                    "where ECF.ECFSERIE  =",
                                                    "where ECF.IDECF  =",
                                                    "where PRAZOS.CODPRA  =",
                                                    "where SISTEMA_REGISTRO.sre_cd_registro  =",
                                                    "WHERE PRODUTOS.CODPRO  ="};

// Every sale of the fixture with its look-ups and sub-records, as the upload's selection reads
// a sale.
constexpr const char* kTodasAsVendas =
    "select PEDIDO.*, SISTEMA_REGISTRO.sre_ds_app as ven_ds_registro_app,"
    " SISTEMA_REGISTRO.sre_ds_versao as ven_ds_registro_versao from PEDIDO"
    " left join SISTEMA_REGISTRO on SISTEMA_REGISTRO.sre_cd_registro = PEDIDO.ven_cd_registro";

// Built by the upload from what it reads with its sales, every document is the one built on
// its own, and building them runs no statement: the master rows come with that reading (one
// statement per child selection for all the sales), none is read per sale.
TEST_F(DocumentoTest, UnderTheUploadsReadingEachDocumentIsTheOneBuiltAloneWithNoLookUp) {
    const auto leituras = [this] {
        std::size_t n = 0;
        for (const std::string_view trecho : kLeiturasDeCadastro) n += contaLog(trecho);
        return n;
    };
    for (const bool porPdv : {false, true}) {
        SCOPED_TRACE(porPdv ? "integrated by terminal" : "integrated by site");
        service::TEmpresa empresa;
        empresa.unn_bl_integra_por_pdv = porPdv;
        FixosDoEnvio fixos{DiaDoRelogio(h_.dmp), {}};
        Envio envio = EnvioDasVendas(h_.dmp, empresa, fixos, 0);
        envio.selecao = kTodasAsVendas;
        envio.parametros = {};
        envio.nomeia = {};
        envio.ordem = "codi";
        const std::size_t lidas = leituras();
        EnvioEmCurso envios(h_.dmp, envio);
        const std::uint64_t lida = h_.dmp.Conect.statementsRun();
        std::size_t comparados = 0;
        for (std::size_t i = 0; i < envios.linhas(); ++i) {
            const std::string codigo = envios.linha(i).texto("codi");
            for (const DocumentoCase& c : casos()) {
                if (codigo != c.codigo || c.integraPorPdv != porPdv) continue;
                SCOPED_TRACE(c.name);
                const std::optional<Pacote> pacote = envios.pacote(i);
                ASSERT_TRUE(pacote.has_value());
                EXPECT_EQ(cloud::TratarPacote(pacote->texto), json::write(json::parse(c.esperado)));
                ++comparados;
            }
        }
        EXPECT_EQ(comparados, porPdv ? 1u : casos().size() - 1);
        EXPECT_EQ(h_.dmp.Conect.statementsRun(), lida);
        EXPECT_EQ(leituras(), lidas);
    }
    EXPECT_FALSE(h_.endedWith.has_value());
}

// The first sale of a model without its pseudo-series row creates the row and reports it once
// through the error log, which ends the process outside the sales-only run.
TEST_F(DocumentoTest, AnNfceSaleWithoutItsPseudoSeriesCreatesItOnce) {
    conn_.exec("delete from ecf where ecfserie = 'NFCE'");
    auto venda = model::TVendaDao::Read("00000202");
    EXPECT_THROW(documento(*venda), service::ProcessEnded);
    EXPECT_EQ(valor("select count(*) from ecf where ecfserie = 'NFCE' and ecfordem = 'NFC'"
                    " and idt is null"),
              "1");
    EXPECT_EQ(contaLog("Cadastrando ECF"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    ASSERT_TRUE(h_.endedWith.has_value());
}

// ---- The fueling order ----------------------------------------------------------------

struct OrdemCase {
    const char* name;
    std::vector<standin::Reply> respostas;
    const char* linha;    // the verdict written to the log; empty: the build fails
    bool mantemOrdem;     // VOA_CD_ORDEM_ABASTECIMENTO in the document
    std::size_t pedidos;  // requests the stand-in received
};

void PrintTo(const OrdemCase& c, std::ostream* os) { *os << c.name; }

class OrdemAbastecimentoTest : public DocumentoTest,
                               public ::testing::WithParamInterface<OrdemCase> {};

TEST_P(OrdemAbastecimentoTest, AsksTheCloudAndJudgesTheReplyItself) {
    const OrdemCase& c = GetParam();
    standin_.route("GET", "ORDEM_ABASTECIMENTO/{id}/PDV", c.respostas);
    auto venda = model::TVendaDao::Read("00000206");
    const std::string linha = "IncluiVenda - ORDEM_ABASTECIMENTO: ORD-1";
    if (*c.linha == '\0') {
        EXPECT_THROW(documento(*venda), Error);
        EXPECT_EQ(venda->voa_cd_ordem_abastecimento, "ORD-1");
        EXPECT_EQ(contaLog(linha + " localizada"), 0u);
        EXPECT_EQ(contaLog(linha + " não localizada"), 0u);
    } else {
        const json::Value doc = documento(*venda);
        EXPECT_EQ(doc.find("VOA_CD_ORDEM_ABASTECIMENTO") != nullptr, c.mantemOrdem);
        EXPECT_EQ(contaLog(linha + c.linha), 1u);
    }
    EXPECT_EQ(standin_.count("GET", "ORDEM_ABASTECIMENTO/ORD-1/PDV"), c.pedidos);
    // No reply outside 2xx reaches the error event.
    EXPECT_EQ(relatosDeErro(), 0u);
    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_EQ(valor("select voa_cd_ordem_abastecimento from pedido where codi = '00000206'"),
              "ORD-1");
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, OrdemAbastecimentoTest,
    ::testing::Values(OrdemCase{"KnownOrderKeepsTheId",
                                {standin::Reply::json(R"({"RET":0,"OBJ":{}})")},
                                " localizada no banco web",
                                true,
                                1},
                      OrdemCase{"UnknownOrderLeavesTheKeyOut",
                                {standin::Reply::json(R"({"RET":1,"MEN":"Nao existe"})", 404)},
                                " não localizada no banco web",
                                false,
                                1},
                      // The client repeats a server error three times before the build gives up.
                      OrdemCase{"ServerErrorAfterTheRepeatsLeavesTheSaleUnbuilt",
                                {standin::Reply::json(R"({"RET":1,"MEN":"fora"})", 503)},
                                "",
                                true,
                                4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentoTest, TheDefaultStandinKnowsNoOrder) {
    auto venda = model::TVendaDao::Read("00000206");
    const json::Value doc = documento(*venda);
    EXPECT_EQ(doc.find("VOA_CD_ORDEM_ABASTECIMENTO"), nullptr);
    EXPECT_EQ(venda->voa_cd_ordem_abastecimento, "");
}

}  // namespace
}  // namespace talvery::sync::test
