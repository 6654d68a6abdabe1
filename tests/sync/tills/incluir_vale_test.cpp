// The customer voucher upload against the site database and the stand-in: the packet with its
// 64-bit number and its sub-records, which vouchers are sent, and what each reply confirms.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "json/json.hpp"
#include "model/tills/transferencia_bancaria.hpp"
#include "service/process_end.hpp"
#include "sync/tills/vales_emprestimos.hpp"
#include "vale_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// The full confirmation: a RET of zero together with an identifier. A voucher answered with it
// ends with integracaoweb 'S' and val_cd_vale 57.
const Reply kComId = Reply::json(R"({"RET":0,"VAL_CD_VALE":57})");

TEST_F(ValeStepTest, SendsTheNumberWithAllItsDigitsUnquotedAndOnlyTheArraysItMustHave) {
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. If the number
    // passed through floating point on its way to the packet, it would arrive ending in 992.
    vale(1, "9007199254740993");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE", kComId);

    EXPECT_EQ(EnviaVales(h_.dmp), 1u);

    // The raw body is compared here, not the parsed values the other tests read through recebidos,
    // because the order of the keys, the missing quotes and the last digit show only in the text.
    const auto corpos = standin_.received("POST", kRotaVale);
    ASSERT_EQ(corpos.size(), 1u);
    // No sale, no customer and no transfer: those keys are left out; the two arrays stay.
    EXPECT_EQ(corpos[0].body,
              R"({"VAL_VL_VALE":25.5,"VAL_CD_CAIXA":601,"VAL_CD_REFERENCIA":9007199254740993,)"
              R"("VAL_CD_FUNCIONARIO":70,"VAL_FL_TIPO":"P","VAL_CD_SEQUENCIA":3,)"
              R"("CHEQUE":[],"CARTAO":[]})");
    // One string checks three columns: the number untouched in the row, the flag turned to 'S',
    // and 57 taken from the reply.
    EXPECT_EQ(valor("select numero_vale || integracaoweb || val_cd_vale from creditoscliente"),
              "9007199254740993S57");
    EXPECT_EQ(contaLog("Incluir Vale"), 1u);
    // Confirmed, it is sent no more.
    EXPECT_EQ(EnviaVales(h_.dmp), 0u);
    EXPECT_EQ(standin_.count("POST", kRotaVale), 1u);
}

TEST_F(ValeStepTest, CarriesItsSaleCustomerChequesCardsAndTransfersWithTheVouchersLinks) {
    // The rows are built to tell the links apart. Both cheques name the voucher, but only the one
    // with inclusion type 'V' belongs in the packet. The card knows its administrator by code
    // '007', which has to become idt 88. The transfer names till '01', whose cost centre is 12,
    // and has no description, so the default text must appear.
    conn_.exec(
        "update pdv set pdv_cd_centro_custo = 12 where codpdv = '01';"
        "insert into pedido (codi, dtem, turno, pdv, integracaoweb, ven_cd_venda)"
        " values ('00000009', '2025-05-23', '1', '01', 'S', 801);"
        "insert into cheques (controle, valor, numero_vale, chq_fl_tipo_inclusao)"
        " values (1, 10, 5000000001, 'V'), (2, 11, 5000000001, 'E');"
        "insert into administradora (idt, codadm) values (88, '007');"
        "insert into cartes (controle, codadm, valor, numero_vale, car_fl_tipo_inclusao)"
        " values (1, '007', 5, 5000000001, 'V');"
        "insert into plano_conta_transacao (pct_cd_plano_conta_transacao,"
        " pct_cd_plano_conta_gerencial, pct_fl_tipo, pct_ds_tipo, pct_cd_tipo)"
        " values (1, 900, 'D', 'Transferência', 42);"
        "insert into transferencia_bancaria (trb_cd_transferencia_bancaria, ven_ds_referencia,"
        " trb_cd_conta, trb_dt_transferencia_bancaria, trb_vl_transferencia_bancaria,"
        " trb_ds_pdv, trb_cd_vale) values (5, 'V5', 3, '2025-05-23', 9.5, '01', 5000000001)");
    // The last two arguments extend the insert: first the extra column names, then their values in
    // the same order, each starting with a comma. The number 5000000001 is above the 32-bit range,
    // so the lookups of cheques, cards and transfers by voucher number must work with 64 bits as
    // well.
    vale(1, "5000000001", ", pedido, val_cd_cliente", ", '00000009', 44");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE", kComId);

    EnviaVales(h_.dmp);

    const auto corpos = recebidos(kRotaVale);
    ASSERT_EQ(corpos.size(), 1u);
    const json::Value& p = corpos[0];
    EXPECT_EQ(p.find("VEN_CD_VENDA")->text(), "801");
    EXPECT_EQ(p.find("VAL_CD_CLIENTE")->text(), "44");
    // One of the two seeded cheques: the one of type 'E' stays out although its numero_vale
    // matches.
    ASSERT_EQ(p.find("CHEQUE")->size(), 1u);
    const json::Value& cheque = p.find("CHEQUE")->at(0);
    // The cheque row was inserted without till, customer or employee, so these three values can
    // only come from the voucher.
    EXPECT_EQ(cheque.find("CHQ_CD_CAIXA")->text() + "," + cheque.find("CHQ_CD_CLIENTE")->text() +
                  "," + cheque.find("CHQ_CD_FUNCIONARIO")->text(),
              "601,44,70");
    ASSERT_EQ(p.find("CARTAO")->size(), 1u);
    const json::Value& cartao = p.find("CARTAO")->at(0);
    // 88 is the idt of the administrator row with code '007'; the other three are the voucher's
    // own links, as on the cheque.
    EXPECT_EQ(cartao.find("CAR_CD_ADMINISTRADORA")->text() + "," +
                  cartao.find("CAR_CD_CAIXA")->text() + "," +
                  cartao.find("CAR_CD_CLIENTE")->text() + "," +
                  cartao.find("CAR_CD_FUNCIONARIO")->text(),
              "88,601,44,70");
    // A voucher without transfers has no such key and find then gives a null pointer, so this must
    // stop the test before the next line dereferences it.
    ASSERT_NE(p.find("TRANSFERENCIAS"), nullptr);
    ASSERT_EQ(p.find("TRANSFERENCIAS")->size(), 1u);
    const json::Value& t = p.find("TRANSFERENCIAS")->at(0);
    EXPECT_EQ(t.find("TRB_CD_CENTRO_CUSTO")->text(), "12");
    EXPECT_EQ(t.find("TRB_CD_PLANO_CONTA_GERENCIAL")->text(), "900");
    EXPECT_EQ(t.find("TRB_DS_TRANSFERENCIA_BANCARIA")->text(), "Vale Cliente: 5000000001");
    EXPECT_EQ(t.find("TRB_CD_CAIXA")->text() + "," + t.find("TRB_CD_CLIENTE")->text() + "," +
                  t.find("TRB_CD_FUNCIONARIO")->text(),
              "601,44,70");
    // The local key does not go up.
    EXPECT_EQ(t.find("TRB_CD_TRANSFERENCIA_BANCARIA"), nullptr);
}

// One case of the description rule: the text before the adjustment and the text expected after it.
// The name becomes the suffix of the test's name.
struct Descricao {
    const char* nome;
    const char* antes;
    const char* depois;
};

class TransferDescription : public ::testing::TestWithParam<Descricao> {};

// Only the description depends on what was there before. The key, the cost centre and the account
// plan are overwritten in both cases.
TEST_P(TransferDescription, AnEmptyOneGetsTheVoucherDefaultAndAFilledOneIsKept) {
    model::TTransferenciaBancaria t;
    // Starts at something other than zero, so that the reset to 0 checked below is visible.
    t.trb_cd_transferencia_bancaria = 5;
    t.trb_ds_transferencia_bancaria = GetParam().antes;

    // Works on a plain struct, with no database and no request. The number is passed as text, so
    // it enters the description digit for digit.
    AjustaTransferenciaVale(t, "9007199254740993", VinculosVale{601, 44, 70}, 12, 900);

    EXPECT_EQ(t.trb_ds_transferencia_bancaria, GetParam().depois);
    EXPECT_EQ(t.trb_cd_transferencia_bancaria, 0);
    EXPECT_EQ(t.trb_cd_centro_custo, 12);
    EXPECT_EQ(t.trb_cd_plano_conta_gerencial, 900);
}

INSTANTIATE_TEST_SUITE_P(Descricoes, TransferDescription,
                         ::testing::Values(Descricao{"Empty", "", "Vale Cliente: 9007199254740993"},
                                           Descricao{"Filled", "PIX da Maria", "PIX da Maria"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Eight vouchers, of which the first pass sends two. 101 is left as created and 104 has a sale
// already in the cloud. Each of the others fails for one reason of its own, so a condition lost
// from the selection shows up as an extra number in the map.
TEST_F(ValeStepTest, SendsOnlyOwnUnsentVouchersOfARegisteredTillWhoseSaleIsInTheCloud) {
    // Not registered, and listed for its registration by its sale: its voucher waits for it.
    caixa(2, "02", "'1'", "null");
    conn_.exec(
        "insert into pedido (codi, dtem, turno, pdv, integracaoweb)"
        " values ('00000001', '2025-05-23', '1', '01', 'N'),"
        " ('00000002', '2025-05-23', '1', '01', 'S'), ('00000009', '2025-05-23', '1', '02', 'N')");
    // Row i gets number 100 + i, which lets the packets below be traced back to the rows the
    // updates change.
    for (int i = 1; i <= 8; ++i) vale(i, std::to_string(100 + i));
    // Row 1 is not touched and serves as the control. Row 6 gets an employee code other than the
    // fixture's, row 7 is already marked as sent, and row 8 has a type other than the 'P' seen in
    // the first test's packet.
    conn_.exec(
        "update creditoscliente set pdvgerado = '02' where idcreditoscliente = 2;"
        // its sale is not in the cloud
        "update creditoscliente set pedido = '00000001' where idcreditoscliente = 3;"
        "update creditoscliente set pedido = '00000002' where idcreditoscliente = 4;"
        "update creditoscliente set pdvgerado = '03' where idcreditoscliente = 5;"  // no till
        "update creditoscliente set funcgerado = '999' where idcreditoscliente = 6;"
        "update creditoscliente set integracaoweb = 'S' where idcreditoscliente = 7;"
        "update creditoscliente set val_fl_tipo = 'X' where idcreditoscliente = 8");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE", Reply::json(R"({"RET":0})"));

    EXPECT_EQ(EnviaVales(h_.dmp), 2u);

    // Maps each voucher number to the till identifier it was sent with, over all the packets
    // received so far. Nothing is cleared between the two passes, so the second call still
    // contains 101 and 104.
    const auto caixas = [this] {
        std::map<std::string, std::string> m;
        for (const auto& c : recebidos(kRotaVale)) {
            m[c.find("VAL_CD_REFERENCIA")->text()] = c.find("VAL_CD_CAIXA")->text();
        }
        return m;
    };
    EXPECT_EQ(caixas(), (std::map<std::string, std::string>{{"101", "601"}, {"104", "601"}}));
    EXPECT_EQ(valor("select integracaoweb from creditoscliente where idcreditoscliente = 2"), "N");
    // Once its till is registered, it goes up with the till's identifier.
    conn_.exec("update fechacaixa set idt = 602 where cai_cd_caixa = 2");
    // Only 102 is left to go: the first pass confirmed 101 and 104, and the other five still fail
    // their conditions.
    EXPECT_EQ(EnviaVales(h_.dmp), 1u);
    EXPECT_EQ(caixas(),
              (std::map<std::string, std::string>{{"101", "601"}, {"102", "602"}, {"104", "601"}}));
}

// One reply and the state it must leave. The expected text joins the flag and the identifier, so
// "S57" is confirmed with 57 and "N0" is still pending with nothing stored.
struct Resposta {
    const char* nome;
    Reply resposta;
    const char* depois;       // integracaoweb and val_cd_vale
    std::size_t relatos = 0;  // error reports: the cloud's refusal of a voucher is reported
};

// The fixture already derives from the googletest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class VoucherReply : public ValeStepTest, public ::testing::WithParamInterface<Resposta> {};

TEST_P(VoucherReply, ConfirmsWithTheIdentifierWithoutOneOnRetZeroOrNotAtAll) {
    // The identifier starts at 0 because joining a null with || gives null in SQL, and the pending
    // cases could then not be read as "N0".
    vale(1, "101", ", val_cd_vale", ", 0");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE", GetParam().resposta);

    // Each of these replies must let the step return normally, the one that is not JSON included;
    // an exception here would fail the case.
    EnviaVales(h_.dmp);

    EXPECT_EQ(valor("select integracaoweb || val_cd_vale from creditoscliente"), GetParam().depois);
    EXPECT_EQ(relatosDeErro(), GetParam().relatos);
}

// The cases fix the order of the decision. A RET other than zero refuses, whatever else the reply
// holds. Otherwise an identifier above zero confirms, even without RET. With no such identifier,
// only an explicit RET of zero confirms, and the stored 0 stays.
INSTANTIATE_TEST_SUITE_P(
    Respostas, VoucherReply,
    ::testing::Values(
        Resposta{"Identifier", Reply::json(R"({"RET":0,"VAL_CD_VALE":57})"), "S57"},
        Resposta{"IdentifierWithoutRet", Reply::json(R"({"VAL_CD_VALE":57})"), "S57"},
        Resposta{"ZeroWithRetZero", Reply::json(R"({"RET":0,"VAL_CD_VALE":0})"), "S0"},
        Resposta{"Neither", Reply::json(R"({"OBJ":{}})"), "N0"},
        Resposta{"EmptyBody", Reply::json(""), "N0"},
        Resposta{"Refused", Reply::json(R"({"RET":2})"), "N0", 1},
        // A refusal with an identifier is still a refusal.
        Resposta{"RefusedWithIdentifier", Reply::json(R"({"RET":2,"VAL_CD_VALE":57})"), "N0", 1},
        Resposta{"NotJson", Reply::json(R"({"RET":0,"VAL_CD_VALE":57})").failing(Fault::NotJson),
                 "N0"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A cheque the voucher's packet carries, changed while the packet is on its way: the voucher
// keeps the cloud's identifier and stays pending, and the next pass sends it with the cheque as
// it now stands, once.
TEST_F(ValeStepTest, AVoucherWhoseChequeChangedOnItsWayKeepsItsIdentifierAndGoesAgainOnce) {
    conn_.exec(
        "insert into cheques (controle, valor, numero_vale, chq_fl_tipo_inclusao)"
        " values (1, 10, 101, 'V')");
    vale(1, "101");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE", kComId);
    // Limits the change to the first reply, so that the cheque stands still during the second pass
    // and the voucher can be confirmed.
    bool mudou = false;
    // The hook runs once the request has arrived and before its answer goes back, which is the
    // moment when the packet is already built but not yet confirmed. The update goes through a
    // connection of its own.
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("update cheques set valor = 12 where controle = 1");
    });

    // The packet did go out, but the return value counts confirmed vouchers, so it is 0 here.
    EXPECT_EQ(EnviaVales(h_.dmp), 0u);
    EXPECT_EQ(valor("select integracaoweb || val_cd_vale from creditoscliente"), "N57");
    EXPECT_EQ(EnviaVales(h_.dmp), 1u);
    EXPECT_EQ(EnviaVales(h_.dmp), 0u);

    const auto corpos = recebidos(kRotaVale);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos[0].find("CHEQUE")->at(0).find("CHQ_VL_CHEQUE")->text(), "10");
    EXPECT_EQ(corpos[1].find("CHEQUE")->at(0).find("CHQ_VL_CHEQUE")->text(), "12");
    EXPECT_EQ(valor("select integracaoweb || val_cd_vale from creditoscliente"), "S57");
}

// A cheque that cannot go in the packet (its date is no date) keeps its voucher waiting alone,
// with one line and one report; the other voucher goes.
TEST_F(ValeStepTest, AVoucherWhoseChequeCannotGoWaitsAloneAndTheOtherGoes) {
    // PostgreSQL accepts 'infinity' as a date value, so the row can be stored, yet it has no
    // calendar day that could be written into the packet.
    conn_.exec(
        "insert into cheques (controle, valor, numero_vale, chq_fl_tipo_inclusao, bompar)"
        " values (1, 10, 101, 'V', 'infinity')");
    vale(1, "101");
    vale(2, "102");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE", kComId);

    // The voucher that cannot go has the lower id and still does not hold back the one after it.
    EXPECT_EQ(EnviaVales(h_.dmp), 1u);
    EXPECT_EQ(EnviaVales(h_.dmp), 0u);

    const auto corpos = recebidos(kRotaVale);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("VAL_CD_REFERENCIA")->text(), "102");
    EXPECT_EQ(valor("select string_agg(integracaoweb, '' order by idcreditoscliente)"
                    " from creditoscliente"),
              "NS");
    // Two passes have met the same voucher by now, so a count of one also shows that the second
    // pass did not repeat the line; the report below follows the same rule.
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("Tabela: creditoscliente chave: 1"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

TEST_F(ValeStepTest, AFailedCallLeavesTheVoucherPendingAndEndsTheProcess) {
    vale(1, "101");
    standin_.routine("TALVERY_PDV", "INCLUIR_VALE", Reply::text("Service Unavailable", 503));

    // An HTTP failure is treated differently from a refusal: a RET of 2 is reported and the step
    // returns, while a 503 ends the process through this exception, after one report and with the
    // row still 'N'.
    EXPECT_THROW(EnviaVales(h_.dmp), service::ProcessEnded);

    EXPECT_EQ(valor("select integracaoweb from creditoscliente"), "N");
    EXPECT_EQ(relatosDeErro(), 1u);
}

}  // namespace
}  // namespace talvery::sync::test
