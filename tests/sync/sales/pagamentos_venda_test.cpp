// The payments of a sale document against a real server: one database of sales, each built
// for one rule, and the payment part each gives after the packet clean-up; the term lookup;
// the key rules of one payment object.
#include "sync/sales/pagamentos_venda.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/cloud/envelope.hpp"
#include "framework/persistence/local_context.hpp"
#include "framework/persistence/registry.hpp"
#include "json/json.hpp"
#include "model/fiscal/registry.hpp"
#include "model/prices/registry.hpp"
#include "model/sales/venda_dao.hpp"
#include "sales_database.hpp"
#include "service/service_fixture.hpp"

namespace talvery::sync::test {
namespace {

// Terms (no type "VALE": a voucher's lookup finds nothing), customers, an administrator, a bank.
constexpr const char* kCadastros = R"(
insert into prazos (codpra, idt, tpprazo) values
  ('001', 901, 'DINHEIRO'), ('002', 902, 'CARTÃO CREDITO'), ('003', 903, 'NOTAS'),
  ('004', 904, 'OUTROS'), ('005', 905, 'PRE'), ('006', 906, 'CHEQUE'), ('007', 907, 'CARTA'),
  ('008', 908, 'TRANSF'), ('009', 909, 'PONTOS'), ('010', 910, 'NOTAS'), ('O''1', 977, 'NOTAS');
insert into clientes (cli_cod_a, idt) values ('00012', 512), ('00013', 513);
insert into administradora (codadm, idt) values ('11', 611);
insert into banco (codban) values ('341');
)";

// One sale per rule; rows of other sales sit beside them and must never show.
constexpr const char* kVendas = R"(
insert into pedido (codi, valortotal, formapg, ven_ds_uuid) values
  ('00000101', 100, '001', default), ('00000102', 0.8, '001', default),
  ('00000103', 50, '005', '11111111-1111-1111-1111-111111111103'),
  ('00000104', 71, '003', default), ('00000105', 100, '001', default),
  ('00000106', 15, '001', default), ('00000107', 10, '001', default),
  ('00000108', 38, '001', default), ('00000109', 25, '', default),
  ('00000110', 90, '', default), ('00000111', 100, '007', default), ('O''1', 15, 'O''1', default),
  ('00000112', 10, '005', default), ('00000113', 10, '001', default),
  ('00000114', 10, '005', default);

insert into formaspagrecebida (id, nomeforma, valor, pedido, codpra, resgate) values
  (1062, 'DINHEIRO', 10, '00000106', '001', null),
  (1061, 'PONTOS FIDELIDADE', 5, '00000106', '009', 1),
  (1071, 'DINHEIRO', 10, '00000107', '001', null),
  (1072, 'PONTOS FIDELIDADE', 5, '00000107', '009', 1);
insert into formaspagrecebida (nomeforma, valor, pedido, codpra, codadm, resgate, vep_cd_parcelas,
                               data) values
  ('DINHEIRO', 30, '00000101', '001', null, null, null, null),
  ('DINHEIRO', 20, '00000101', '001', null, null, null, null),
  ('TROCO', 5, '00000101', '001', null, null, null, null),
  ('DINHEIRO', 0.7, '00000102', '001', null, null, null, null),
  ('DINHEIRO', 0.1, '00000102', '001', null, null, null, null),
  ('PRE PAGO', 25, '00000103', '005', null, null, null, '2026-04-01'),
  ('PRE PAGO', 15, '00000103', '005', null, null, null, '2026-04-01'),
  ('PRE PAGO', 10, '00000103', '005', null, null, null, '2026-04-02'),
  ('DINHEIRO', 70, '00000105', '001', null, null, null, null),
  ('PONTOS FIDELIDADE', 5, '00000108', '009', null, 1, null, null),
  ('DINHEIRO', 10, '00000108', '001', null, null, null, null),
  ('DINHEIRO', 20, '00000108', '001', null, null, null, null),
  ('USO DE PONTOS', 3, '00000108', '009', null, 0, null, null),
  ('DINHEIRO', 10, '00000111', '001', null, null, null, null),
  ('DINHEIRO', 3, 'O''1', '001', null, null, null, null),
  ('DINHEIRO', 99, 'O', '001', null, null, null, null),
  ('DINHEIRO', 98, 'O''''1', '001', null, null, null, null),
  ('PRE PAGO', 10, '00000112', '005', null, null, null, '2026-04-03'),
  ('DINHEIRO', 10, '00000113', '001', null, null, null, null),
  ('PRE PAGO', 10, '00000114', '005', null, null, null, '2026-04-03'),
  ('PRE PAGO', 10, '00000199', '005', null, null, null, '2026-04-03');
insert into formaspagrecebida (id, nomeforma, valor, pedido, codpra, codadm, vep_cd_parcelas)
  values (1101, 'CARTAO CREDITO', 40, '00000110', '002', '11', 3);

insert into financeiro (codi, docu, clie, prazo, valor, dtvc, not_cd_cliente_embarcacao,
                        not_ds_rod_sindicato, not_ds_rod_seap, cupom, fin_cd_tipocf, idcfrota,
                        ncf_ds_numero_documento) values
  (1031, '00000103', '00013', '5', 50, '2026-05-01', null, null, null, null, null, null, null),
  (4011, '00000104', '00012', '003', 30, '2026-05-01', 7, 'S-1', 'P-2', 'C1', 3, null, null),
  (4012, '00000104', '00012', '003', 20, '2026-04-20', 7, 'S-1', 'P-2', 'C1', 3, null, null),
  (4013, '00000104', '00013', '003', 15, '2026-04-30', null, null, null, 'C2', null, 55, 'NF-9'),
  (4014, '00000104', '00013', '003', 5, '2026-04-30', null, null, null, 'C2', null, null, 'NF-10'),
  (4015, '00000104', '00012', '003', 1, '2026-04-25', 8, 'S-3', 'P-4', null, null, null, null),
  (9001, 'O''1', '00013', 'O''1', 12, '2026-04-30', null, null, null, null, null, null, null),
  (9002, 'O', '00013', 'O''1', 50, '2026-04-30', null, null, null, null, null, null, null),
  (9003, '00000199', '00012', '003', 60, '2026-04-30', 7, 'S-1', 'P-2', null, null, null, null);

insert into chequesd (controle, docu, obs, bompar, valor) values
  (71, '00000105', 'TROCO CHQ', '2026-04-10', 30), (72, '00000199', 'OUTRA', '2026-04-10', 9);

insert into creditoscliente (pedidousado, numero_vale, valor, val_fl_tipo,
                             val_cd_unidade_negocio) values
  ('00000109', 123456789012, 25, 'C', 3), ('00000199', 5, 9, 'C', 3);

insert into cartes (controle, docu, valor, bompa, codadm, autoriza, car_fl_tipo_transacao,
                    car_ds_nsu, transacao_tef, car_ds_bin, car_ds_ultimos_quatro_digitos,
                    car_ds_codigo_bandeira, car_ds_bandeira, car_cd_venda_prazo) values
  (1, '00000110', 40, '2026-05-06', '11', 'A', 'C', ' 123 ', 'T77', '411111', '1234', '01',
   'VISA', 1101);

insert into cheques (controle, docu, valor, bompar, cheque, banco, agencia, conta, cnpj, cliente,
                     chq_ds_cmc7, obs) values
  (1, '00000110', 30, '2026-05-10', '000123', '001', '1234', '98765-0', '12345678901', 'FULANO',
   '<00100012>', 'OBS CHQ');

insert into transferencia_bancaria (ven_ds_referencia, trb_ds_documento, trb_ds_conta_origem,
    trb_cd_conta, trb_dt_transferencia_bancaria, trb_vl_transferencia_bancaria, trb_vl_taxa,
    trb_cd_tipo, trb_ds_cpf_cnpj, trb_ds_nome_pagador, trb_cd_tipo_inclusao,
    trb_ds_telefone_cliente, trb_ds_codigo_banco, trb_ds_agencia, trb_ds_numero_conta,
    trb_ds_pix_transacaoid, trb_ds_pix_endtoendid, trb_fl_tipo) values
  ('00000110', 'DOC1', 'CO-1', 45, '2026-04-05', 20, 0.5, 2, '999', 'PAGADOR', 1, '5599', '341',
   '0001', '12-3', 'TX1', 'E2E1', 'P');

insert into carta (docu, motorista, valor, clie, dtvc, obs, conhecimento_frete, cod_carta,
                   cta_vl_peso_chegada, cta_js_dados_calculo) values
  (111, 'JOAO', 30, '00013', '2026-04-30', 'OBS CARTA', 'CTE-1', 'CF-9', 1500,
   ' {"peso":1500} '),
  (199, 'OUTRO', 9, '00013', '2026-04-30', null, null, null, null, null);

insert into documentos_assinados (doa_cd_documento, doa_cd_tipo_documento, doa_ds_base64_png,
                                  doa_ds_assinatura_base64_png, doa_bl_integrado) values
  (103, 2, 'PNG-OLD', 'SIG-OLD', true), (103, 1, 'PNG-PRE', 'SIG-PRE', false),
  (103, 2, 'PNG103', 'SIG103', false),
  (112, 2, 'PNG112', 'SIG112', true), (112, 1, 'PNG-PRE', 'SIG-PRE', false),
  (113, 2, 'PNG113', 'SIG113', false), (114, 2, 'PNG114', 'SIG114', false);
)";

// The keys every payment object carries, for the kinds that fill nothing else of theirs.
const std::string kZeros =
    R"("PAG_PESO_CHEGADA":0,"PAG_CD_PARCELAS":0,"PAG_VL_TAXA":0,"PAG_TIPO_INCLUSAO":0,)"
    R"("PAG_EMBARGACAO":false})";

// The object of one cash row, with term '001' sent as its idt 901. The value is pasted in as a
// JSON number, so it is given as text such as "0.7".
std::string dinheiro(const std::string& valor, const std::string& venda) {
    return R"({"VEP_DS_NOME_FORMA":"DINHEIRO","VEP_VL_VENDA_PRAZO":)" + valor +
           R"(,"VEN_DS_REFERENCIA":")" + venda +
           R"(","PRA_DS_REFERENCIA":"001","VEP_BL_GERAR_CASHBACK":false,"VEP_CD_PRAZO":901})";
}

// The object that stands for the part of the total no payment covers. It has no name and no
// references after the clean-up, just the amount and the idt of the sale's own term, 901 for the
// sales paid with '001'.
std::string restante(const std::string& valor) {
    return R"({"VEP_VL_VENDA_PRAZO":)" + valor +
           R"(,"VEP_BL_GERAR_CASHBACK":false,"VEP_CD_PRAZO":901})";
}

// The object of one group of pre-paid rows. The due date is not the date of the rows, which lie
// between 1 and 3 April. kZeros ends with the closing brace, so nothing may be added after it.
std::string prePago(const std::string& valor) {
    return R"({"PAG_VALOR":)" + valor +
           R"(,"PAG_VENCIMENTO":"06/04/2026","PAG_COD_ADM":0,"PAG_FLAG_TIPOPRAZO":"P",)"
           R"("PAG_CD_PRAZO":905,"QUANTIDADE_PARCELAS":1,"PAG_CD_CLIENTE":0,)" +
           kZeros;
}

// One sale and the payment part it must give. The sales themselves are rows of kVendas, so a new
// case needs its rows there too.
struct VendaCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // The code as stored in pedido, plain and without SQL quoting: O'1 here is written 'O''1' in
    // the insert.
    const char* codigo;
    std::string esperado;  // the payment part of the document, after the clean-up
    // Empties the uuid of the sale in memory after it is read; the row in the database keeps its
    // own. It comes last and defaults to false, so the other cases can leave it out.
    bool semUuid = false;
};

// GoogleTest finds this function by the type of its argument and prints the name in its reports
// instead of the bytes of the struct.
void PrintTo(const VendaCase& c, std::ostream* os) { *os << c.name; }

// Sale 101 totals 100 and has 30 + 20 in cash, so 50 is left; the change row of 5 neither shows
// nor counts. In sale 102, 0.7 + 0.1 falls a hair below 0.8 in binary, and still no rest may
// appear. In sale 105 the change cheque of 30 pays nothing, so the rest is 100 - 70 = 30. In sale
// 111 the letter of 30 and the cash of 10 leave 60 uncovered, yet no rest is written.
std::vector<VendaCase> casos() {
    // Redemptions follow the ids, not the order of insertion. In sale 106 the redemption has id
    // 1061 and the cash 1062, so 10 becomes 15; in sale 107 the cash comes first and stays 10.
    // Sale 108 adds 5 to the first cash row, giving 15, and leaves the second at 20, while its row
    // with resgate 0 stands by itself. In sale 104 the boat notes of 30 and 20 become one payment
    // of 50 with the earlier due date and two instalments, but notes 15 and 5 stay apart because
    // their freight numbers differ.
    return {
        {"CashShortOfTheTotalEndsWithTheRest", "00000101",
         R"({"PAG":[],"VEP":[)" + dinheiro("30", "00000101") + "," + dinheiro("20", "00000101") +
             "," + restante("50") + "]}"},
        {"CashThatSumsToTheTotalLeavesNoRest", "00000102",
         R"({"PAG":[],"VEP":[)" + dinheiro("0.7", "00000102") + "," + dinheiro("0.1", "00000102") +
             "]}"},
        {"PrePaidNotesTravelAsPrePaidWithTheSignedDocument", "00000103",
         R"({"DOCUMENTO_ASSINADO":{"TIPO":"0","DOCUMENTO":"PNG103","ASSINATURA":"SIG103"},)"
         R"("PAG":[)" +
             prePago("40") + "," + prePago("10") + R"(],"VEP":[]})"},
        {"BoatNotesCarryTheCustomerAndCountItsNotesOnly", "00000104",
         R"({"PAG":[{"PAG_VALOR":50,"PAG_OBS":"INFORMAÇÕES ROD-REQUISIÇÃO DE ÓLEO DIESEL\r\r)"
         R"(NÚMERO ROD SINDICATO: S-1\rNÚMERO ROD SEAP: P-2","PAG_COD_CARTAFRETE":"C1",)"
         R"("PAG_VENCIMENTO":"20/04/2026","PAG_COD_ADM":3,"PAG_FLAG_TIPOPRAZO":"N",)"
         R"("PAG_CD_PRAZO":903,"QUANTIDADE_PARCELAS":2,"PAG_CD_CLIENTE":512,)"
         R"("PAG_PESO_CHEGADA":0,"PAG_CD_PARCELAS":0,"PAG_VL_TAXA":0,"PAG_TIPO_INCLUSAO":0,)"
         R"("PAG_EMBARGACAO":true},)"
         R"({"PAG_VALOR":15,"PAG_CONHECIMENTO_FRETE":"55","PAG_COD_CARTAFRETE":"C2",)"
         R"("PAG_VENCIMENTO":"30/04/2026","PAG_COD_ADM":0,"PAG_FLAG_TIPOPRAZO":"N",)"
         R"("PAG_CD_PRAZO":903,"QUANTIDADE_PARCELAS":2,"PAG_CD_CLIENTE":0,)" +
             kZeros +
             ","
             R"({"PAG_VALOR":5,"PAG_CONHECIMENTO_FRETE":"NF-10","PAG_COD_CARTAFRETE":"C2",)"
             R"("PAG_VENCIMENTO":"30/04/2026","PAG_COD_ADM":0,"PAG_FLAG_TIPOPRAZO":"N",)"
             R"("PAG_CD_PRAZO":903,"QUANTIDADE_PARCELAS":2,"PAG_CD_CLIENTE":0,)" +
             kZeros +
             ","
             R"({"PAG_VALOR":1,"PAG_OBS":"INFORMAÇÕES ROD-REQUISIÇÃO DE ÓLEO DIESEL\r\r)"
             R"(NÚMERO ROD SINDICATO: S-3\rNÚMERO ROD SEAP: P-4",)"
             R"("PAG_VENCIMENTO":"25/04/2026","PAG_COD_ADM":0,"PAG_FLAG_TIPOPRAZO":"N",)"
             R"("PAG_CD_PRAZO":903,"QUANTIDADE_PARCELAS":1,"PAG_CD_CLIENTE":512,)"
             R"("PAG_PESO_CHEGADA":0,"PAG_CD_PARCELAS":0,"PAG_VL_TAXA":0,"PAG_TIPO_INCLUSAO":0,)"
             R"("PAG_EMBARGACAO":true}],"VEP":[]})"},
        {"ChangeChequesHaveNoTermAndPayNothing", "00000105",
         R"({"PAG":[{"PAG_VALOR":30,"PAG_OBS":"TROCO CHQ","PAG_VENCIMENTO":"10/04/2026",)"
         R"("PAG_COD_ADM":0,"PAG_CHEQUE_NR":"71","PAG_FLAG_TIPOPRAZO":"T","PAG_CD_PRAZO":0,)"
         R"("QUANTIDADE_PARCELAS":1,"PAG_CD_CLIENTE":0,)" +
             kZeros + R"(],"VEP":[)" + dinheiro("70", "00000105") + "," + restante("30") + "]}"},
        {"ARedemptionBeforeCashAddsToIt", "00000106",
         R"({"PAG":[],"VEP":[)" + dinheiro("15", "00000106") + "]}"},
        {"ARedemptionAfterCashIsLost", "00000107",
         R"({"PAG":[],"VEP":[)" + dinheiro("10", "00000107") + "]}"},
        {"ARedemptionCountsIntoOneCashRowOnly", "00000108",
         R"({"PAG":[],"VEP":[)" + dinheiro("15", "00000108") + "," + dinheiro("20", "00000108") +
             R"(,{"VEP_DS_NOME_FORMA":"USO DE PONTOS","VEP_VL_VENDA_PRAZO":3,)"
             R"("VEN_DS_REFERENCIA":"00000108","PRA_DS_REFERENCIA":"009",)"
             R"("VEP_BL_GERAR_CASHBACK":false,"VEP_CD_PRAZO":909}]})"},
        {"AVoucherWithoutTermTakesTerm004", "00000109",
         R"({"PAG":[{"PAG_VALOR":25,"PAG_OBS":"123456789012","PAG_VENCIMENTO":"06/04/2026",)"
         R"("PAG_COD_ADM":0,"PAG_CHEQUE_NR":"C","PAG_FLAG_TIPOPRAZO":"V","PAG_CD_PRAZO":904,)"
         R"("QUANTIDADE_PARCELAS":1,"PAG_CD_CLIENTE":0,"PAG_PESO_CHEGADA":0,"PAG_CD_PARCELAS":0,)"
         R"("PAG_VL_TAXA":0,"PAG_VALE_UNIDADE_NEGOCIO_GERADORA":3,"PAG_TIPO_INCLUSAO":0,)"
         R"("PAG_EMBARGACAO":false}],"VEP":[]})"},
        {"CardChequeAndTransferCarryTheirFields", "00000110",
         R"({"PAG":[{"PAG_VALOR":40,"PAG_OBS":"P","PAG_VENCIMENTO":"06/05/2026","PAG_COD_ADM":611,)"
         R"("PAG_AUTORIZACAOCARTAO":"A","PAG_CHEQUE_NR":"1234","PAG_CHEQUE_EMITENTE":"411111",)"
         R"("PAG_FLAG_TIPOPRAZO":"C","PAG_CD_PRAZO":902,"QUANTIDADE_PARCELAS":1,)"
         R"("PAG_CD_CLIENTE":0,"PAG_TIPO":"C","PAG_NSU":"123","PAG_PESO_CHEGADA":0,)"
         R"("PAG_NSU_TEF":"T77","PAG_CD_PARCELAS":3,"PAG_VL_TAXA":0,)"
         R"("PAG_DS_CODIGO_BANDEIRA":"01","PAG_DS_BANDEIRA":"VISA","PAG_TIPO_INCLUSAO":0,)"
         R"("PAG_EMBARGACAO":false},)"
         R"({"PAG_VALOR":30,"PAG_OBS":"OBS CHQ","PAG_VENCIMENTO":"10/05/2026","PAG_COD_ADM":0,)"
         R"("PAG_CHEQUE_NR":"000123","PAG_CHEQUE_EMITENTE":"FULANO",)"
         R"("PAG_CHEQUE_CPFCNPJ":"12345678901","PAG_CHEQUE_BANCO":"001",)"
         R"("PAG_CHEQUE_AGENCIA":"1234","PAG_CHEQUE_CONTA":"98765-0","PAG_FLAG_TIPOPRAZO":"H",)"
         R"("PAG_CD_PRAZO":906,"QUANTIDADE_PARCELAS":1,"PAG_CD_CLIENTE":0,)"
         R"("PAG_CHQ_DS_CMC7":"<00100012>",)" +
             kZeros +
             ","
             R"({"PAG_VALOR":20,"PAG_OBS":"DOC1","PAG_VENCIMENTO":"05/04/2026","PAG_COD_ADM":45,)"
             R"("PAG_AUTORIZACAOCARTAO":"CO-1","PAG_CHEQUE_EMITENTE":"PAGADOR",)"
             R"("PAG_CHEQUE_CPFCNPJ":"999","PAG_CHEQUE_BANCO":"341","PAG_CHEQUE_AGENCIA":"0001",)"
             R"("PAG_CHEQUE_CONTA":"12-3","PAG_FLAG_TIPOPRAZO":"B","PAG_CD_PRAZO":908,)"
             R"("QUANTIDADE_PARCELAS":1,"PAG_CD_CLIENTE":0,"PAG_TIPO":"P",)"
             R"("PAG_TIPO_DOCUMENTO":"2",)"
             R"("PAG_PESO_CHEGADA":0,"PAG_NSU_TEF":"5599","PAG_CD_PARCELAS":0,"PAG_VL_TAXA":0.5,)"
             R"("PAG_TIPO_INCLUSAO":1,"PAG_PIX_TRANSACAOID":"TX1","PAG_PIX_ENDTOENDID":"E2E1",)"
             R"("PAG_EMBARGACAO":false}],"VEP":[]})"},
        {"AFreightLetterNeverLeavesARest", "00000111",
         R"({"PAG":[{"PAG_VALOR":30,"PAG_MOTORISTA":"JOAO","PAG_CONHECIMENTO_FRETE":"CTE-1",)"
         R"("PAG_OBS":"OBS CARTA","PAG_COD_CARTAFRETE":"CF-9","PAG_VENCIMENTO":"30/04/2026",)"
         R"("PAG_COD_ADM":0,"PAG_FLAG_TIPOPRAZO":"F","PAG_CD_PRAZO":907,"QUANTIDADE_PARCELAS":1,)"
         R"("PAG_CD_CLIENTE":513,"PAG_PESO_CHEGADA":1500,)"
         R"("PAG_JS_CALCULO_FRETE":"{\"peso\":1500}","PAG_CD_PARCELAS":0,"PAG_VL_TAXA":0,)"
         R"("PAG_TIPO_INCLUSAO":0,"PAG_EMBARGACAO":false}],"VEP":[)" +
             dinheiro("10", "00000111") + "]}"},
        {"CodesHoldingAQuoteMatchExactly", "O'1",
         R"({"PAG":[{"PAG_VALOR":12,"PAG_VENCIMENTO":"30/04/2026","PAG_COD_ADM":0,)"
         R"("PAG_FLAG_TIPOPRAZO":"N","PAG_CD_PRAZO":977,"QUANTIDADE_PARCELAS":1,)"
         R"("PAG_CD_CLIENTE":0,)" +
             kZeros + R"(],"VEP":[)" + dinheiro("3", "O'1") + "]}"},
        {"OnlyAnUnsentSaleDocumentIsAttached", "00000112",
         R"({"PAG":[)" + prePago("10") + R"(],"VEP":[]})"},
        {"NoSignedDocumentWithoutPrePaidRows", "00000113",
         R"({"PAG":[],"VEP":[)" + dinheiro("10", "00000113") + "]}"},
        {"NoSignedDocumentForASaleWithoutUuid", "00000114",
         R"({"PAG":[)" + prePago("10") + R"(],"VEP":[]})", true},
    };
}

// Gives each test the same registry rows and sales, and a second connection for the code under
// test. The base class supplies conn_ and params_, which the set-up below relies on.
class PagamentosVendaTest : public model::test::SalesDatabaseTest {
  protected:
    void SetUp() override {
        // Comes first, because the lines below use the connection and the parameters of the base
        // class.
        SalesDatabaseTest::SetUp();
        // The sales read terms and fiscal data through mapped entities, so these are registered
        // before anything is read. The registry is global and this runs before each test, so the
        // calls are repeated on the same object.
        model::registerPricesEntities(persistence::EntityRegistry::global());
        model::registerFiscalEntities(persistence::EntityRegistry::global());
        // As in the running program, the lookups and the data access share one connection.
        h_.dmp.Conect = db::Connection(params_);
        // Built after the connection is assigned, since it is given that very connection to work
        // with. Data access such as TVendaDao::Read takes no connection as an argument.
        contexto_.emplace(h_.dmp.Conect, persistence::LogSink{});
        // The terms, customers and the administrator go in before the sales whose rows name them
        // by code.
        conn_.exec(kCadastros);
        // The rows go in through conn_, while the code under test reads through the other
        // connection, so it sees them as committed data.
        conn_.exec(kVendas);
    }
    void TearDown() override {
        // The reverse of the set-up: the context goes before the connection it was given is
        // closed, and the base class comes last.
        contexto_.reset();
        h_.dmp.Conect.close();
        SalesDatabaseTest::TearDown();
    }

    // Holds the data module whose connection is passed to the functions under test.
    service::test::ServiceHarness h_;
    // Optional, because it can be built only once SetUp has opened the connection, and so that
    // TearDown can end it before the harness is destroyed.
    std::optional<persistence::ScopedLocalContext> contexto_;
};

// Adds the parameter to the shared fixture, so the set-up and its inserts run again for each case.
class DocumentoVendaTest : public PagamentosVendaTest,
                           public ::testing::WithParamInterface<VendaCase> {};

TEST_P(DocumentoVendaTest, GivesThePaymentPart) {
    const VendaCase& c = GetParam();
    // The sale is read from the database by its code, as a whole record, before its payments are
    // looked up.
    auto venda = model::TVendaDao::Read(c.codigo);
    // Stops the case if another record came back, which would make the comparison below
    // misleading. It matters most for the code with a quote.
    ASSERT_EQ(venda->ven_ds_referencia, c.codigo);
    // Sale 114 has a pre-paid row and an unsent signed document, as sale 103 has, so the missing
    // uuid is what must keep the document out.
    if (c.semUuid) venda->ven_ds_uuid.clear();
    // Starts empty, so the text compared below holds the payment part and nothing else of the sale
    // document.
    json::Value documento = json::Value::object();
    InsereFinanceiroJson(h_.dmp, documento, *venda);
    // The expected text is parsed and written again, so both sides are spelt by the same writer
    // and spacing in the literal does not count. It is not cleaned up, however: a case must leave
    // out the blank keys itself.
    EXPECT_EQ(cloud::TratarPacote(json::write(documento)), json::write(json::parse(c.esperado)));
}

// The generator replaces the default numbering, so a failing case can be run by its name.
INSTANTIATE_TEST_SUITE_P(Vendas, DocumentoVendaTest, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.name); });

// One term lookup, with the term's idt as the expected result.
struct PrazoCase {
    const char* name;
    // The code as the caller gives it, before any padding; "4", "04" and "004" are different
    // inputs here.
    const char* codPra;
    // The sale whose payment rows are searched when the code itself does not settle the term.
    const char* venda;
    // The type of term accepted once the code has not given one.
    TTipoPagamento tipo;
    // The idt of the term, or 0 when no step finds one.
    int esperado;
};

void PrintTo(const PrazoCase& c, std::ostream* os) { *os << c.name; }

class BuscaPrazoTest : public PagamentosVendaTest,
                       public ::testing::WithParamInterface<PrazoCase> {};

// Sale 00000120 pays with term "010" (type "NOTAS") before term "003" of the same type.
TEST_P(BuscaPrazoTest, FindsTheTerm) {
    // The first row's sale code ends in a blank and must still be found for 00000120: the expected
    // 910 belongs to that row, while the second row would give 903. Sale 00000120 has no row in
    // pedido, so the lookup must do with these payment rows.
    conn_.exec(
        "insert into formaspagrecebida (nomeforma, valor, pedido, codpra) values "
        "('A PRAZO', 1, '00000120 ', '010'), ('A PRAZO', 1, '00000120', '003')");
    const PrazoCase& c = GetParam();
    // A code is padded or cut to three characters and looked up, except that exactly "004" skips
    // this step. Then come the terms of the sale's rows with the wanted type, and last the first
    // term of that type. For NOTA, "004" gives 910 with sale 00000120, which has such rows, and
    // 903 with sale 00000101, which paid in cash.
    EXPECT_EQ(BuscaPrazoPagamento(h_.dmp, c.codPra, c.venda, c.tipo), c.esperado);
}

// The padding cases ask for the type VALE, which no term has, so their 904 can come only from the
// code: "4" and "04" become "004", and "1004" keeps its last three characters. In the last case
// the sale code is taken as plain text and matches no sale; read as a condition it would match the
// rows of 00000120 and give 910 instead of 903.
INSTANTIATE_TEST_SUITE_P(
    Prazos, BuscaPrazoTest,
    ::testing::Values(
        PrazoCase{"OneDigitIsPadded", "4", "00000120", TTipoPagamento::VALE, 904},
        PrazoCase{"TwoDigitsArePadded", "04", "00000120", TTipoPagamento::VALE, 904},
        PrazoCase{"FourDigitsKeepTheLastThree", "1004", "00000120", TTipoPagamento::VALE, 904},
        PrazoCase{"Exact004GoesToTheSalesRows", "004", "00000120", TTipoPagamento::NOTA, 910},
        PrazoCase{"Exact004ThenTheFirstTermOfTheType", "004", "00000101", TTipoPagamento::NOTA,
                  903},
        PrazoCase{"Exact004FindsNothing", "004", "00000120", TTipoPagamento::VALE, 0},
        PrazoCase{"AnUnknownCodeGoesToTheTypes", "999", "00000101", TTipoPagamento::CHEQUE, 906},
        PrazoCase{"ACodeHoldingAQuote", "O'1", "00000120", TTipoPagamento::VALE, 977},
        PrazoCase{"ASaleCodeHoldingAQuote", "004", "00000120' or '1'='1", TTipoPagamento::NOTA,
                  903}),
    [](const auto& info) { return std::string(info.param.name); });

// The function is given just the code and no connection, so it depends on the context and the term
// rows of the fixture.
TEST_F(PagamentosVendaTest, PrePaidIsThePaddedTermsType) {
    // Term '005' is the one registered with type PRE.
    EXPECT_TRUE(isPrePago("005"));
    // No padding happens here, unlike in the term lookup, so a caller has to pass the
    // three-character code.
    EXPECT_FALSE(isPrePago("5"));
    EXPECT_FALSE(isPrePago("003"));
    // The whole string is compared as a code. As part of a condition it would hold for some term
    // and give true.
    EXPECT_FALSE(isPrePago("005' or '1'='1"));
}

// Every key filled, then every key blank: the order of the 36 keys and which are left out.
TEST(AdicionaPagamentoJsonTest, WritesTheKeysInOrderAndLeavesOutTheConditionalOnes) {
    // This test needs no database, so it uses no fixture. The first object fills the fields whose
    // keys are conditional and leaves others, such as the driver, blank.
    TPagamentoJson cheio;
    cheio.pag_valor = 1.5;
    // The main freight number stays empty here, so the alternative takes its place and "ALT" is
    // written under PAG_CONHECIMENTO_FRETE.
    cheio.pag_conhecimento_frete_alternativo = "ALT";
    cheio.pag_vencimento = TDateTime(encodeDateTime(DateTimeParts{2026, 4, 6}));
    // The blanks around this value and the next three must be gone in the result: " A " becomes
    // "A" and " {} " becomes "{}".
    cheio.pag_autorizacaocartao = " A ";
    cheio.pag_nsu = " N ";
    cheio.pag_nsu_tef = " T ";
    cheio.pag_js_calculo_frete = " {} ";
    cheio.pag_base_64_comprovante = "B64";
    cheio.pag_assinatura_base_64 = "SIG";
    cheio.pag_ds_codigo_bandeira = "01";
    cheio.pag_ds_bandeira = "VISA";
    // A negative unit is still written; the second object leaves the field at its default and must
    // not show the key.
    cheio.pag_vale_unidade_negocio_geradora = -1;
    cheio.pag_flag_tipoprazo = "N";
    // Keeps the defaults apart from three fields, so the result also pins them down: one
    // instalment, zero amounts and the zero date of TDateTime, which prints as 30/12/1899.
    TPagamentoJson vazio;
    vazio.pag_conhecimento_frete = "1";
    // Both freight numbers are filled in this object, and the main one, "1", must win over the
    // alternative.
    vazio.pag_conhecimento_frete_alternativo = "ALT";
    // A text of blanks alone counts as empty, so the key for the freight calculation must not
    // appear.
    vazio.pag_js_calculo_frete = "  ";
    json::Value pag = json::Value::array();
    // Each call appends one object, so the full one is at index 0 and the nearly empty one at
    // index 1.
    AdicionaPagamentoJson(pag, cheio);
    AdicionaPagamentoJson(pag, vazio);
    // Stops here if an object is missing, because the next lines read the one at index 0.
    ASSERT_EQ(pag.size(), 2u);

    std::vector<std::string> chaves;
    // The names are collected in the order they were written, before the clean-up, so keys with
    // blank values are still among them.
    for (const auto& m : pag.at(0).members()) chaves.push_back(m.name);
    // PAG_MOTORISTA and PAG_OBS are in this list though they are blank in the first object, which
    // shows that they are written and dropped later. A new key has to be added here at its exact
    // place.
    EXPECT_EQ(chaves, (std::vector<std::string>{"PAG_VALOR",
                                                "PAG_MOTORISTA",
                                                "PAG_CONHECIMENTO_FRETE",
                                                "PAG_OBS",
                                                "PAG_COD_CARTAFRETE",
                                                "PAG_VENCIMENTO",
                                                "PAG_COD_ADM",
                                                "PAG_AUTORIZACAOCARTAO",
                                                "PAG_CHEQUE_NR",
                                                "PAG_CHEQUE_EMITENTE",
                                                "PAG_CHEQUE_CPFCNPJ",
                                                "PAG_CHEQUE_BANCO",
                                                "PAG_CHEQUE_AGENCIA",
                                                "PAG_CHEQUE_CONTA",
                                                "PAG_FLAG_TIPOPRAZO",
                                                "PAG_CD_PRAZO",
                                                "QUANTIDADE_PARCELAS",
                                                "PAG_CD_CLIENTE",
                                                "PAG_CHQ_DS_CMC7",
                                                "PAG_TIPO",
                                                "PAG_TIPO_DOCUMENTO",
                                                "PAG_NSU",
                                                "PAG_PESO_CHEGADA",
                                                "PAG_NSU_TEF",
                                                "PAG_JS_CALCULO_FRETE",
                                                "PAG_BASE_64_COMPROVANTE",
                                                "PAG_ASSINATURA_BASE_64",
                                                "PAG_CD_PARCELAS",
                                                "PAG_VL_TAXA",
                                                "PAG_DS_CODIGO_BANDEIRA",
                                                "PAG_DS_BANDEIRA",
                                                "PAG_VALE_UNIDADE_NEGOCIO_GERADORA",
                                                "PAG_TIPO_INCLUSAO",
                                                "PAG_PIX_TRANSACAOID",
                                                "PAG_PIX_ENDTOENDID",
                                                "PAG_EMBARGACAO"}));
    // The clean-up takes out the blank texts but keeps zeros and false, which is why PAG_COD_ADM
    // with 0 and PAG_EMBARGACAO stay even in the second object. Of that object's texts only the
    // freight number and the date remain.
    EXPECT_EQ(
        cloud::TratarPacote(json::write(pag)),
        json::write(json::parse(
            R"([{"PAG_VALOR":1.5,"PAG_CONHECIMENTO_FRETE":"ALT","PAG_VENCIMENTO":"06/04/2026",)"
            R"("PAG_COD_ADM":0,"PAG_AUTORIZACAOCARTAO":"A","PAG_FLAG_TIPOPRAZO":"N",)"
            R"("PAG_CD_PRAZO":0,"QUANTIDADE_PARCELAS":1,"PAG_CD_CLIENTE":0,"PAG_NSU":"N",)"
            R"("PAG_PESO_CHEGADA":0,"PAG_NSU_TEF":"T","PAG_JS_CALCULO_FRETE":"{}",)"
            R"("PAG_BASE_64_COMPROVANTE":"B64","PAG_ASSINATURA_BASE_64":"SIG",)"
            R"("PAG_CD_PARCELAS":0,"PAG_VL_TAXA":0,"PAG_DS_CODIGO_BANDEIRA":"01",)"
            R"("PAG_DS_BANDEIRA":"VISA","PAG_VALE_UNIDADE_NEGOCIO_GERADORA":-1,)"
            R"("PAG_TIPO_INCLUSAO":0,"PAG_EMBARGACAO":false},)"
            R"({"PAG_VALOR":0,"PAG_CONHECIMENTO_FRETE":"1","PAG_VENCIMENTO":"30/12/1899",)"
            R"("PAG_COD_ADM":0,"PAG_CD_PRAZO":0,"QUANTIDADE_PARCELAS":1,"PAG_CD_CLIENTE":0,)"
            R"("PAG_PESO_CHEGADA":0,"PAG_CD_PARCELAS":0,"PAG_VL_TAXA":0,)"
            R"("PAG_TIPO_INCLUSAO":0,"PAG_EMBARGACAO":false}])")));
}

}  // namespace
}  // namespace talvery::sync::test
