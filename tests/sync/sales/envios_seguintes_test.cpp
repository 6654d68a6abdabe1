// The follow-up uploads of sales against PostgreSQL and the stand-in: the pre-paid body with its
// cheques, transfers and cards, what each reply marks, the card-change and signature packets,
// the limit of 100 signatures per pass, the rows whose sale or till the cloud does not hold yet,
// a member from another row changed on its way, and a row refused or not built waiting alone.
#include "sync/sales/envios_seguintes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

constexpr std::string_view kRotaPrePago = "TALVERY_PDV/PRE_PAGO";
constexpr std::string_view kRotaAvaliacao = "TALVERY_PDV/AVALIACAO";
constexpr std::string_view kRotaCartoes = "TALVERY_PDV/ATUALIZA_CARTOES_DA_VENDA";
constexpr std::string_view kRotaAssinatura = "TALVERY_PDV/INCLUIR_ASSINATURA_FINANCEIRO";

// Each test starts from one till (cloud identifier 801), one accepted sale (501) and one unsent
// credit, number 7 of customer 512. That credit goes up in every pass of EnviarPrePago, so
// expected counts and lists must include it.
class FollowUpTest : public StepTest {
  protected:
    // The base set-up runs first because the seed goes through its connection.
    void SetUp() override {
        StepTest::SetUp();
        // The credit has the day, shift and terminal of the till, which is how its packet comes to
        // name till 801. It names no sale, so nothing holds it back.
        conn_.exec(
            "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt) values"
            " (1, '2026-04-06', '1', '001', 801);"
            "insert into pedido (codi, dtem, turno, pdv, integracaoweb, ven_cd_venda) values"
            " ('00000001', '2026-04-06', '1', '001', 'S', 501);"
            "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
            " pre_cd_funcionario, pre_dt_movimento, pre_ds_turno, pre_ds_pdv,"
            " pre_ds_integracaoweb) values"
            " (7, '2026-04-06 10:00', 50, 512, 607, '2026-04-06', '1', '001', 'N')");
    }
    // Index i counts only the requests to this route, from 0, across all passes of the test. Tests
    // that read a later body first assert the count, so a missing upload fails there and not in
    // the parsing.
    json::Value corpo(std::string_view rota, std::size_t i = 0) const {
        return json::parse(standin_.received("POST", rota).at(i).body);
    }
    // Member `chave` of each credit that went up -> its member `membro`, `semMembro` without.
    std::map<std::string, std::string> prePagos(const char* chave, const char* membro,
                                                const char* semMembro) const {
        // A later upload with the same key replaces the earlier one, so the map shows the last
        // value sent and cannot reveal a repeated upload. Tests that care about repeats also check
        // the request count.
        std::map<std::string, std::string> m;
        for (const auto& r : standin_.received("POST", kRotaPrePago)) {
            const json::Value corpo = json::parse(r.body);
            const json::Value& pre = *corpo.find("prePago");
            const json::Value* valor = pre.find(membro);
            m[pre.find(chave)->text()] = valor ? valor->text() : semMembro;
        }
        return m;
    }
    // The names keep the order the packet has them in, so a comparison with the result checks the
    // order as well as the presence of members.
    static std::vector<std::string> chaves(const json::Value& objeto) {
        std::vector<std::string> nomes;
        for (const auto& [nome, v] : objeto.members()) nomes.push_back(nome);
        return nomes;
    }
};

// The packet of a credit without cheques, transfers, cards or document leaves those members out
// altogether; it does not send them empty.
TEST_F(FollowUpTest, APrePaidCreditAloneSendsItsRowAndTheAccountMovementOnly) {
    // EnviarPrePago only builds the step; the second pair of parentheses runs one pass of it.
    EnviarPrePago(h_.dmp)();

    const json::Value c = corpo(kRotaPrePago);
    EXPECT_EQ(chaves(c), (std::vector<std::string>{"prePago", "movimentoConta"}));
    // The local key of the credit does not go up, so the other tests recognise a credit by its
    // customer or its terminal.
    EXPECT_EQ(c.find("prePago")->find("preCdPrePago"), nullptr);
    EXPECT_EQ(c.find("prePago")->find("preCdCaixa")->text(), "801");
    EXPECT_EQ(c.find("movimentoConta")->text(), "True");
    EXPECT_EQ(valor("select pre_ds_integracaoweb from pre_pago"), "S");
}

// A credit goes while unsent ("N" or null); the change of a sale (same terminal, day and code)
// waits for the sale's acceptance and then carries its cloud identifier; one whose code,
// terminal and day match no local sale goes at once. The selection reaches the log.
TEST_F(FollowUpTest, ACreditOfASaleWaitsForTheSalesAcceptanceAndThenCarriesItsIdentifier) {
    // Each credit's customer equals its number, because the body does not hold the number itself.
    // Null (12) counts as unsent like 'N', while 'S' (13) and 'X' (14) stay behind. An empty sale
    // code (15) counts as no sale. Only 16 matches sale 100 in code, terminal and day, and that
    // sale is still 'N'.
    conn_.exec(
        "insert into pedido (codi, pdv, dtem, integracaoweb) values ('100', '001', '2026-12-01',"
        " 'N');"
        "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
        " pre_dt_movimento, pre_ds_pdv, pre_ds_integracaoweb, pre_ds_pedido) values"
        " (11, '2026-12-01 10:00', 5, 11, '2026-12-01', '001', 'N', null),"
        " (12, '2026-12-01 10:00', 5, 12, '2026-12-01', '001', null, null),"
        " (13, '2026-12-01 10:00', 5, 13, '2026-12-01', '001', 'S', null),"
        " (14, '2026-12-01 10:00', 5, 14, '2026-12-01', '001', 'X', null),"
        " (15, '2026-12-01 10:00', 5, 15, '2026-12-01', '001', 'N', ''),"
        " (16, '2026-12-01 10:00', 5, 16, '2026-12-01', '001', 'N', '100'),"   // the sale's change
        " (17, '2026-12-01 10:00', 5, 17, '2026-12-01', '002', 'N', '100'),"   // another terminal
        " (18, '2026-12-01 10:00', 5, 18, '2026-12-02', '001', 'N', '100'),"   // another day
        " (19, '2026-12-01 10:00', 5, 19, '2026-12-01', '001', 'N', '101')");  // no such sale
    // Customer -> the sale's identifier each credit went up with ("-" without one).
    const auto enviados = [this] { return prePagos("preCdCliente", "preCdVenda", "-"); };
    // The filter leaves out the fixture's credit 7. A null mark is shown as '-', since a null in
    // the concatenation would make string_agg drop the whole row from the list.
    const auto estados = [this] {
        return valor(
            "select string_agg(pre_cd_pre_pago || coalesce(pre_ds_integracaoweb, '-'),"
            " ',' order by pre_cd_pre_pago) from pre_pago where pre_cd_pre_pago > 10");
    };

    // First pass: sale 100 is not accepted yet, so credit 16 must be the only unsent one left
    // behind.
    EnviarPrePago(h_.dmp)();

    // Customer 512 is the fixture's credit, gone in the same pass. Credits 17, 18 and 19 name a
    // sale code but match no local sale on all three fields, so they go without an identifier.
    EXPECT_EQ(enviados(), (std::map<std::string, std::string>{{"11", "-"},
                                                              {"12", "-"},
                                                              {"15", "-"},
                                                              {"17", "-"},
                                                              {"18", "-"},
                                                              {"19", "-"},
                                                              {"512", "-"}}));
    // Credit 16 keeps its 'N', and 14 keeps its 'X': a pass changes the mark of what it sent and
    // of nothing else.
    EXPECT_EQ(estados(), "11S,12S,13S,14X,15S,16N,17S,18S,19S");
    // The condition is looked for as a fragment of the logged selection, so a change in that SQL's
    // wording or spacing breaks this line.
    EXPECT_GE(contaLog(" where (pre_ds_integracaoweb = 'N' or pre_ds_integracaoweb is null) "), 1u);

    // The acceptance and the identifier arrive together, as the credit needs both: the first to be
    // released, the second to fill preCdVenda.
    conn_.exec("update pedido set integracaoweb = 'S', ven_cd_venda = 777 where codi = '100'");
    EnviarPrePago(h_.dmp)();
    // Seven uploads came from the first pass and one from this one. The map could not show a
    // repeat, so the total proves that the credits already marked did not go again.
    EXPECT_EQ(standin_.count("POST", kRotaPrePago), 8u);
    EXPECT_EQ(enviados().at("16"), "777");
    EXPECT_EQ(estados(), "11S,12S,13S,14X,15S,16S,17S,18S,19S");
}

// A till without an identifier and a missing till are different cases. Credit 8 waits because its
// till will get a number later; credit 9 has no till to wait for and goes without preCdCaixa.
TEST_F(FollowUpTest, ACreditOfATillNotYetRegisteredWaitsForItsIdentifier) {
    // Terminal 002's till has no identifier yet; terminal 003 has no till at all.
    conn_.exec(
        "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv) values"
        " (2, '2026-04-06', '1', '002');"
        "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
        " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb) values"
        " (8, '2026-04-06 10:00', 50, 512, '2026-04-06', '1', '002', 'N'),"
        " (9, '2026-04-06 10:00', 50, 512, '2026-04-06', '1', '003', null)");
    // The till each terminal's credit went up with; "none" without preCdCaixa.
    const auto caixas = [this] { return prePagos("preDsPdv", "preCdCaixa", "none"); };

    // Two of the three credits go in this pass: the fixture's on terminal 001 and the one on
    // terminal 003.
    EnviarPrePago(h_.dmp)();

    EXPECT_EQ(caixas(), (std::map<std::string, std::string>{{"001", "801"}, {"003", "none"}}));
    EXPECT_EQ(valor("select pre_ds_integracaoweb from pre_pago where pre_cd_pre_pago = 8"), "N");
    // Only the till changes; the credit's own row is untouched, so its release comes from the
    // till's identifier being read again in the next pass.
    conn_.exec("update fechacaixa set idt = 802 where cai_cd_caixa = 2");
    EnviarPrePago(h_.dmp)();
    EXPECT_EQ(caixas(), (std::map<std::string, std::string>{
                            {"001", "801"}, {"002", "802"}, {"003", "none"}}));
    // The aggregate needs no order because the three marks must be equal.
    EXPECT_EQ(valor("select string_agg(pre_ds_integracaoweb, '') from pre_pago"), "SSS");
}

// The parts are tied to credit 7 in different ways: cheques and cards by cd_prepago, the transfer
// by trb_cd_pre_pago and the document by its number together with kind 1. Each part must show the
// cloud's identifiers in place of the local codes.
TEST_F(FollowUpTest, ChequesTransfersAndCardsGoWithTheirCloudIdentifiers) {
    conn_.exec(
        "insert into cheques (controle, valor, banco, cd_prepago, chq_fl_tipo_inclusao) values"
        " (1, 10, '341', 7, 'E'), (2, 5, '', 7, 'E');"
        "insert into caixa_funcionario (cxf_cd_caixa_funcionario, cxf_cd_funcionario)"
        " values (70, 607);"
        "insert into pdv (codpdv, idt, pdv_cd_centro_custo) values ('001', 31, 44);"
        "insert into transferencia_bancaria (trb_cd_transferencia_bancaria, ven_ds_referencia,"
        " trb_cd_conta, trb_dt_transferencia_bancaria, trb_vl_transferencia_bancaria,"
        " trb_cd_pre_pago, trb_cd_caixa_funcionario, trb_ds_pdv, trb_ds_documento,"
        " trb_ds_conta_origem) values (3, '', 3, '2026-04-06', 20, 7, 70, '001', 'DOC-1',"
        " 'ORIGEM-9');"
        "insert into plano_conta_transacao (pct_cd_plano_conta_transacao,"
        " pct_cd_plano_conta_gerencial, pct_cd_tipo, pct_ds_tipo, pct_fl_tipo) values"
        " (1, 88, 42, 'TRANSFERENCIA', 'S');"
        "insert into administradora (codadm, idt) values ('01', 61);"
        "insert into cartes (controle, codadm, valor, cd_prepago, car_fl_tipo_inclusao) values"
        " (4, '01', 15, 7, 'E');"
        "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
        " doa_cd_tipo_documento, doa_bl_integrado, doa_ds_base64_png,"
        " doa_ds_assinatura_base64_png) values (1, 7, 1, false, 'png', 'ass')");
    // The bank's local code 341 becomes 41 through this reply. The two numbers differ so that a
    // packet carrying the untranslated code would fail the test.
    standin_.routine("BANCO", "CONSULTAR",
                     Reply::json(R"({"RET":0,"OBJ":{"BAN_DS_CODIGO_BANCO":"341","BAN_CD_BANCO":41}})"));

    // One pass does the whole work: it looks up the bank, builds the packet, sends it and marks
    // both the credit and its document.
    EnviarPrePago(h_.dmp)();

    // Only the cheque that names its bank by text asks for it.
    EXPECT_EQ(standin_.count("POST", "BANCO/CONSULTAR"), 1u);
    const json::Value c = corpo(kRotaPrePago);
    // The optional parts follow the two fixed members in this order, each present only because its
    // rows were inserted above.
    EXPECT_EQ(chaves(c), (std::vector<std::string>{"prePago", "movimentoConta", "cheques",
                                                   "transferencias", "cartoes",
                                                   "documentoAssinado"}));
    const json::Value& cheque = c.find("cheques")->at(0);
    EXPECT_EQ(cheque.find("chqCdBanco")->text(), "41");
    // The cheque's row sets neither till nor customer; both values come from the credit it belongs
    // to.
    EXPECT_EQ(cheque.find("chqCdCaixa")->text(), "801");
    EXPECT_EQ(cheque.find("chqCdCliente")->text(), "512");
    const json::Value& t = c.find("transferencias")->at(0);
    // Without a description the document becomes it, and the origin account the document.
    EXPECT_EQ(t.find("trbDsTransferenciaBancaria")->text(), "DOC-1");
    EXPECT_EQ(t.find("trbDsDocumento")->text(), "ORIGEM-9");
    // Cost centre 44 is found through the terminal's row in pdv, and account plan 88 through
    // plano_conta_transacao. Neither is stored on the transfer.
    EXPECT_EQ(t.find("trbCdCentroCusto")->text(), "44");
    EXPECT_EQ(t.find("trbCdPlanoContaGerencial")->text(), "88");
    EXPECT_EQ(t.find("trbCdCaixa")->text(), "801");
    // The card names its administrator by local code '01', and the packet carries that
    // administrator's cloud identifier.
    EXPECT_EQ(c.find("cartoes")->at(0).find("carCdAdministradora")->text(), "61");
    // The packet's tipo is "0" although the row's doa_cd_tipo_documento is 1, so the two must not
    // be taken for the same value.
    EXPECT_EQ(json::write(*c.find("documentoAssinado")),
              R"({"tipo":"0","documento":"png","assinatura":"ass"})");
    EXPECT_EQ(valor("select pre_ds_integracaoweb from pre_pago"), "S");
    // The document has no upload of its own here; its flag follows the acceptance of the credit's
    // packet.
    EXPECT_EQ(valor("select doa_bl_integrado::text from documentos_assinados"), "true");
}

// Picks which of the two steps a RestReply case runs, and with it the route, the rows read back
// and the expected body.
enum class Rest { PrePago, Avaliacao };

// One reply of the cloud and the outcome expected from it, the same for both steps. At most one of
// termina and erro applies, and with neither the step must return normally.
struct RespostaRest {
    const char* nome;
    Reply resposta;
    // True when the row must end marked as sent. A case that raises can still check this, because
    // the rows are read after the exception.
    bool marca;
    bool termina;  // the error log ended the process
    bool erro;     // the step raised
};

// An empty object with no RET is enough for acceptance on these routes. A refusal with status 500
// and a reply that is not JSON leave the row pending quietly, while a reply cut off in its body
// raises. The cut reply announces RET 0, and even so must not mark anything.
const RespostaRest kRespostasRest[] = {
    {"Ok", Reply::json("{}"), true, false, false},
    {"ServerError", Reply::json(R"({"RET":1,"MEN":"falha"})", 500), false, false, false},
    {"CutHalfWay", Reply::json(R"({"RET":0,"OBJ":{"x":1}})").failing(Fault::CloseMidBody), false,
     false, true},
    {"NotJson", Reply::json("{}").failing(Fault::NotJson), false, false, false},
};

// Every reply runs against both steps: four replies and two steps make eight cases.
class RestReply : public FollowUpTest,
                  public ::testing::WithParamInterface<std::tuple<Rest, RespostaRest>> {};

// Checks the exception first and the database afterwards, so a step that raised must also have
// left its rows unmarked.
TEST_P(RestReply, OnlyAnAcceptedReplyMarksTheRowAndItsDocument) {
    const auto& [alvo, r] = GetParam();
    // The rows for both targets are inserted whichever one runs. The document carries number 7 and
    // kind 1, which ties it to the fixture's credit.
    conn_.exec(
        "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
        " doa_cd_tipo_documento, doa_bl_integrado) values (1, 7, 1, false);"
        "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values ('00000001', 5)");
    const bool prePago = alvo == Rest::PrePago;
    standin_.route("POST", std::string(prePago ? kRotaPrePago : kRotaAvaliacao), r.resposta);
    // The step is kept in a variable so that the three branches below run the same one, each
    // exactly once.
    const Step passo = prePago ? EnviarPrePago(h_.dmp) : EnviarAvaliacao(h_.dmp);

    if (r.termina) {
        EXPECT_THROW(passo(), service::ProcessEnded);
    } else if (r.erro) {
        // Any type derived from std::exception satisfies this; the test fixes that the error
        // leaves the step, not its exact class.
        EXPECT_THROW(passo(), std::exception);
    } else {
        EXPECT_NO_THROW(passo());
    }

    if (prePago) {
        // The credit and its document share one outcome: both marked or neither.
        EXPECT_EQ(valor("select pre_ds_integracaoweb from pre_pago"), r.marca ? "S" : "N");
        EXPECT_EQ(valor("select doa_bl_integrado::text from documentos_assinados"),
                  r.marca ? "true" : "false");
    } else {
        // Flag and identifier are joined into one text, with 0 for a null identifier: "true501"
        // after acceptance, "false0" otherwise. A rating marked without its sale's identifier
        // would give "true0" and fail.
        EXPECT_EQ(valor("select vda_bl_integrada::text || coalesce(vda_cd_venda, 0)"
                        " from venda_avaliacao"),
                  r.marca ? "true501" : "false0");
        // The body is checked for every reply, since the request is the same whatever comes back.
        // It holds vdaBlIntegrada false because the row is marked only after the reply, and 501
        // comes from the sale, as the rating's own column is still null.
        const json::Value c = corpo(kRotaAvaliacao);
        EXPECT_EQ(json::write(c),
                  R"({"avaliacao":{"vdaDsPedido":"00000001","vdaCdAvaliacao":5,)"
                  R"("vdaBlIntegrada":false,"vdaCdVenda":501}})");
    }
}

INSTANTIATE_TEST_SUITE_P(Respostas, RestReply,
                         ::testing::Combine(::testing::Values(Rest::PrePago, Rest::Avaliacao),
                                            ::testing::ValuesIn(kRespostasRest)),
                         [](const auto& info) {
                             // Step and reply together make the name unique, as in PrePagoOk or
                             // AvaliacaoNotJson; two equal names in a suite are an error in
                             // GoogleTest.
                             return std::string(std::get<0>(info.param) == Rest::PrePago
                                                    ? "PrePago"
                                                    : "Avaliacao") +
                                    std::get<1>(info.param).nome;
                         });

// Picks which of the two packet steps a PacketReply case runs: the changed cards of a sale or the
// signature of a note.
enum class Pacote { Cartoes, Assinatura };

// One reply and whether it marks the rows. Whether the step raises is left open here, unlike in
// RespostaRest.
struct RespostaPacote {
    const char* nome;
    Reply resposta;
    bool marca;
};

// Only the first reply may mark. The last one holds RET 0 as its text but reaches the step as
// something that is not JSON, so the code inside it must not count.
const RespostaPacote kRespostasPacote[] = {
    {"Accepted", Reply::json(R"({"RET":0})"), true},
    {"Refused", Reply::json(R"({"RET":2})"), false},
    {"Transport", Reply::json("").failing(Fault::CloseWithoutReply), false},
    {"NotJson", Reply::json(R"({"RET":0})").failing(Fault::NotJson), false},
};

// Two packets and four replies make eight cases.
class PacketReply : public FollowUpTest,
                    public ::testing::WithParamInterface<std::tuple<Pacote, RespostaPacote>> {};

TEST_P(PacketReply, OnlyAnAcceptedPacketMarksItsRows) {
    const auto& [alvo, r] = GetParam();
    // Both the card and the note belong to sale 501, and both are inserted for either target, so
    // the target alone decides what goes up.
    conn_.exec(
        "insert into administradora (codadm, idt) values ('01', 61);"
        "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
        " (4, '00000001', '01', 15, 'N');"
        "insert into financeiro (codi, docu, nota_base64, not_bl_assinatura_enviada) values"
        " (9, '00000001', 'bm90YQ==', false)");
    const bool cartoes = alvo == Pacote::Cartoes;
    const std::string_view rota = cartoes ? kRotaCartoes : kRotaAssinatura;
    standin_.route("POST", std::string(rota), r.resposta);

    // The exception is swallowed because the question is what the rows hold afterwards, whether or
    // not the step raised.
    try {
        (cartoes ? AtualizaCartoes(h_.dmp) : EnviarAssinaturaFinanceiro(h_.dmp))();
    } catch (const std::exception&) {
        // A transport error is the cycle's handler's.
    }

    // At least one, since the number of attempts after a transport error is not what this test
    // fixes. It is an ASSERT because the body of the first request is read next.
    ASSERT_GE(standin_.count("POST", rota), 1u);
    if (cartoes) {
        // The sale's identifier stands once at the top of the packet, and the cards are a list
        // below it, each with its administrator's cloud identifier.
        const json::Value c = corpo(rota);
        EXPECT_EQ(c.find("VEN_CD_VENDA")->text(), "501");
        EXPECT_EQ(c.find("CARTOES")->at(0).find("CAR_CD_ADMINISTRADORA")->text(), "61");
        EXPECT_EQ(valor("select car_fl_enviado from cartes"), r.marca ? "S" : "N");
    } else {
        // The note's flag is the whole record of the upload: true only after RET 0, so any other
        // reply leaves the note for the next pass.
        EXPECT_EQ(valor("select not_bl_assinatura_enviada::text from financeiro"),
                  r.marca ? "true" : "false");
    }
}

INSTANTIATE_TEST_SUITE_P(Respostas, PacketReply,
                         ::testing::Combine(::testing::Values(Pacote::Cartoes, Pacote::Assinatura),
                                            ::testing::ValuesIn(kRespostasPacote)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Pacote::Cartoes
                                                    ? "Cartoes"
                                                    : "Assinatura") +
                                    std::get<1>(info.param).nome;
                         });

// The two bytes 01 02 become "AQI=": sixteen bits fill three Base64 characters, and one '=' pads
// the group to four. The image members whose columns are null are left out of the packet.
TEST_F(FollowUpTest, ANoteWithOnlyAPlatePhotoSendsTheSaleAndThePhoto) {
    conn_.exec("insert into financeiro (codi, docu, not_ds_foto_placa, not_bl_assinatura_enviada)"
               " values (9, '00000001', '\\x0102', false)");

    EnviarAssinaturaFinanceiro(h_.dmp)();

    EXPECT_EQ(json::write(corpo(kRotaAssinatura)), R"({"ven_cd_venda":501,"nts_ds_foto":"AQI="})");
}

// Only the unsent images, signatures and plate photos of sales the cloud holds and that are not
// cancelled; a photo as Base64 text in lines of 76, the texts as stored.
TEST_F(FollowUpTest, OnlyUnsentImagesOfUploadedLiveSalesGoAndAPhotoInLinesOf76) {
    // Notes 1, 2, 3 and 12 qualify. Note 4 has no image, 5 was sent before, 6 belongs to a
    // cancelled sale, 7 and 8 to sales not accepted, and 9 to a sale that does not exist. Note 12
    // carries all three images, with a photo of the bytes 0 to 99.
    conn_.exec(
        "insert into pedido (codi, integracaoweb, situ, ven_cd_venda) values"
        " ('00000002', 'S', 'X', 322), ('00000003', 'N', null, null),"
        " ('00000004', null, null, null);"
        "insert into financeiro (codi, docu, nota_base64, not_ds_assinatura_base64,"
        " not_ds_foto_placa, not_bl_assinatura_enviada) values"
        " (1, '00000001', 'bm90YQ==', null, null, false),"
        " (2, '00000001', null, 'YXNz', null, false),"
        " (3, '00000001', null, null, '\\x0102', false),"
        " (4, '00000001', null, null, null, false),"
        " (5, '00000001', 'bm90YQ==', null, null, true),"
        " (6, '00000002', 'bm90YQ==', null, null, false),"
        " (7, '00000003', 'bm90YQ==', null, null, false),"
        " (8, '00000004', 'bm90YQ==', null, null, false),"
        " (9, '00000009', 'bm90YQ==', null, null, false),"
        " (12, '00000001', 'bm90YQ==', 'YXNz',"
        " (select string_agg(set_byte('\\x00'::bytea, 0, g), ''::bytea order by g)"
        " from generate_series(0, 99) g), false)");
    standin_.route("POST", std::string(kRotaAssinatura), Reply::json(R"({"RET":0})"));

    EnviarAssinaturaFinanceiro(h_.dmp)();

    // A set, because the order of the notes is not under test here. It would also hide a repeated
    // body, so this comparison says nothing about duplicates.
    std::set<std::string> enviadas;
    for (const auto& r : standin_.received("POST", kRotaAssinatura)) enviadas.insert(r.body);
    // The 100 photo bytes make 136 Base64 characters: 57 bytes fill the first line of 76, and the
    // other 43 make a second one of 60, ending in "Yw==" with no line break after it. The break
    // appears as \n, escaped by JSON.
    EXPECT_EQ(
        enviadas,
        (std::set<std::string>{
            R"({"ven_cd_venda":501,"nota_base64":"bm90YQ=="})",
            R"({"ven_cd_venda":501,"not_ds_assinatura_base64":"YXNz"})",
            R"({"ven_cd_venda":501,"nts_ds_foto":"AQI="})",
            R"({"ven_cd_venda":501,"nota_base64":"bm90YQ==","not_ds_assinatura_base64":)"
            R"("YXNz","nts_ds_foto":"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygp)"
            R"(KissLS4vMDEyMzQ1Njc4\nOTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFi)"
            R"(Yw=="})"}));
    // Note 5 is in the list because it was inserted as already sent; the other four are those
    // uploaded in this pass.
    EXPECT_EQ(valor("select string_agg(codi::text, ',' order by codi) from financeiro"
                    " where not_bl_assinatura_enviada"),
              "1,2,3,5,12");
}

// The limit cuts the pass, not the work: what is left over stays unsent and is picked up next
// time.
TEST_F(FollowUpTest, AHundredAndOneSignaturesTakeTwoPasses) {
    // One note more than the limit, all on the same sale, so the limit has to count notes and not
    // sales.
    conn_.exec("insert into financeiro (codi, docu, nota_base64, not_bl_assinatura_enviada)"
               " select i, '00000001', 'bm90YQ==', false from generate_series(1, 101) i");

    EnviarAssinaturaFinanceiro(h_.dmp)();
    // The count stops at exactly 100, with one note still pending.
    EXPECT_EQ(standin_.count("POST", kRotaAssinatura), 100u);
    EnviarAssinaturaFinanceiro(h_.dmp)();
    // The total covers both passes, so the second sent one note and repeated none of the first
    // hundred.
    EXPECT_EQ(standin_.count("POST", kRotaAssinatura), 101u);
    EXPECT_EQ(valor("select count(*) from financeiro where not not_bl_assinatura_enviada"), "0");
}

// The cards of a sale the cloud does not hold yet (its identifier null or 0) would go up naming
// sale 0 and be marked, their link lost: they wait until the sale has its identifier.
// Only sales the cloud holds with an unsent card of some value go, in the order of their cloud
// identifiers, the count logged first.
TEST_F(FollowUpTest, SalesWithUnsentCardsOfSomeValueGoInTheOrderOfTheirIdentifiers) {
    // Sales 70 and 74 qualify. Sale 71 has no identifier and 75 has 0, 72 has only a card of value
    // 0, and the one card of 73 is already sent. Sale 74 has the higher local code but the lower
    // cloud identifier, which tells the two orders apart.
    conn_.exec(
        "insert into administradora (codadm, idt) values ('01', 61);"
        "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('70', 'S', 710),"
        " ('71', 'S', null), ('72', 'S', 720), ('73', 'S', 730), ('74', 'S', 705), ('75', 'S', 0);"
        "insert into cartes (controle, docu, codadm, car_fl_enviado, valor) values"
        " (1, '70', '01', 'N', 10), (2, '71', '01', 'N', 10), (3, '72', '01', 'N', 0),"
        " (4, '73', '01', 'S', 10), (5, '74', '01', 'N', 5), (6, '74', '01', 'N', 6),"
        " (7, '75', '01', 'N', 1)");
    standin_.route("POST", std::string(kRotaCartoes), Reply::json(R"({"RET":0})"));

    AtualizaCartoes(h_.dmp)();

    // The assertion stops the test before the bodies are read by position.
    ASSERT_EQ(standin_.count("POST", kRotaCartoes), 2u);
    // Sale 74 (705) comes before sale 70 (710), and its two cards travel in one packet.
    EXPECT_EQ(corpo(kRotaCartoes, 0).find("VEN_CD_VENDA")->text(), "705");
    EXPECT_EQ(corpo(kRotaCartoes, 0).find("CARTOES")->size(), 2u);
    EXPECT_EQ(corpo(kRotaCartoes, 1).find("VEN_CD_VENDA")->text(), "710");
    // The logged number counts sales, not cards: two, although three cards go up.
    EXPECT_EQ(contaLog("Vendas Para atualizar cartões:2"), 1u);
    // Cards 1, 5 and 6 change to 'S'. Card 4 had it from the start, and the cards of the sales
    // left out keep their 'N'.
    EXPECT_EQ(valor("select string_agg(controle || car_fl_enviado, ',' order by controle)"
                    " from cartes"),
              "1S,2N,3N,4S,5S,6S,7N");
}

// Two reasons to wait are set side by side: sale 00000002 is accepted but still has identifier 0,
// and sale 00000003 has not been accepted at all. Neither may stop the cards of sale 501.
TEST_F(FollowUpTest, TheCardsOfASaleNotYetInTheCloudWaitForItsIdentifier) {
    conn_.exec(
        "insert into administradora (codadm, idt) values ('01', 61);"
        "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('00000002', 'S', 0),"
        " ('00000003', 'N', null);"
        "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
        " (4, '00000001', '01', 15, 'N'), (5, '00000002', '01', 16, 'N'),"
        " (6, '00000003', '01', 17, 'N')");

    AtualizaCartoes(h_.dmp)();

    ASSERT_EQ(standin_.count("POST", kRotaCartoes), 1u);
    EXPECT_EQ(corpo(kRotaCartoes).find("VEN_CD_VENDA")->text(), "501");
    // The waiting cards keep 'N', and that mark is what lets a later pass find them again.
    EXPECT_EQ(valor("select string_agg(controle || ':' || car_fl_enviado, ',' order by controle)"
                    " from cartes"),
              "4:S,5:N,6:N");
    // Giving the sale its identifier is enough to release its card; the card's own row is not
    // touched.
    conn_.exec("update pedido set ven_cd_venda = 502 where codi = '00000002'");
    AtualizaCartoes(h_.dmp)();
    ASSERT_EQ(standin_.count("POST", kRotaCartoes), 2u);
    EXPECT_EQ(corpo(kRotaCartoes, 1).find("VEN_CD_VENDA")->text(), "502");
    // Card 6 still waits, as its sale remains without acceptance and identifier.
    EXPECT_EQ(valor("select string_agg(car_fl_enviado, '' order by controle) from cartes"), "SSN");
}

// Every card of the sale goes in its packet, the sent ones too (the cloud takes the sale's cards
// as a whole), and all of them are marked.
TEST_F(FollowUpTest, AChangedCardGoesUpWithTheOtherCardsOfItsSale) {
    // Card 4 is already sent and card 5 is not. One unsent card is enough to select the sale, and
    // the packet is then built from all its cards.
    conn_.exec(
        "insert into administradora (codadm, idt) values ('01', 61);"
        "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
        " (4, '00000001', '01', 15, 'S'), (5, '00000001', '01', 16, 'N')");

    AtualizaCartoes(h_.dmp)();

    const json::Value c = corpo(kRotaCartoes);
    ASSERT_EQ(c.find("CARTOES")->size(), 2u);
    // CAR_CD_REFERENCIA carries the card's local controle, and the cards follow in that order.
    EXPECT_EQ(c.find("CARTOES")->at(0).find("CAR_CD_REFERENCIA")->text(), "4");
    EXPECT_EQ(c.find("CARTOES")->at(1).find("CAR_CD_REFERENCIA")->text(), "5");
    EXPECT_EQ(valor("select string_agg(car_fl_enviado, '' order by controle) from cartes"), "SS");
}

// A rating waits while its sale, which the cloud already holds, goes up again (a correction or
// a cancellation): sent first, it would name the sale as it was.
TEST_F(FollowUpTest, ARatingWaitsWhileItsSaleGoesUpAgain) {
    // The sale keeps its identifier 501 and only its mark goes back to 'N', so a check of the
    // identifier alone would let the rating through.
    conn_.exec(
        "update pedido set integracaoweb = 'N' where codi = '00000001';"
        "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values ('00000001', 5)");

    EnviarAvaliacao(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", kRotaAvaliacao), 0u);

    // The sale has gone up again; the rating is released without any change to its own row.
    conn_.exec("update pedido set integracaoweb = 'S' where codi = '00000001'");
    EnviarAvaliacao(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", kRotaAvaliacao), 1u);
    EXPECT_EQ(valor("select vda_bl_integrada::text || vda_cd_venda from venda_avaliacao"),
              "true501");
}

// Ratings wait while their sale has no cloud identifier (null, or 0 and below until the cloud
// accepted it); a pending one carries the sale's identifier whatever its own row holds, and is
// stored with it once uploaded.
TEST_F(FollowUpTest, RatingsMoveFromWaitingToPendingToUploadedWithTheirSalesIdentifier) {
    // Ratings 2 and 3 are ready; 3 holds an old identifier, 7, that must give way to 992. Rating 4
    // is already uploaded. The sales of 1, 81 and 82 have null, 0 and -1, none of which counts as
    // an identifier.
    conn_.exec(
        "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('1', 'S', null),"
        " ('2', 'S', 991), ('3', 'S', 992), ('4', 'S', 993), ('81', 'S', 0), ('82', 'S', -1);"
        "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao, vda_bl_integrada,"
        " vda_cd_venda) values ('1', 3, false, null), ('2', 4, false, null), ('3', 5, false, 7),"
        " ('4', 2, true, 993), ('81', 1, false, null), ('82', 2, false, null)");
    standin_.route("POST", std::string(kRotaAvaliacao), Reply::json("{}"));
    const auto estados = [&] {
        return valor(
            "select string_agg(vda_ds_pedido || ':' || vda_bl_integrada || ':' ||"
            " coalesce(vda_cd_venda::text, '-'), ',' order by vda_ds_pedido)"
            " from venda_avaliacao");
    };

    EnviarAvaliacao(h_.dmp)();

    // Two bodies are read by position below, so the count is asserted first.
    ASSERT_EQ(standin_.count("POST", kRotaAvaliacao), 2u);
    // Compared as a set because the order of the ratings is not under test.
    std::set<std::string> enviadas;
    for (std::size_t i = 0; i < 2; ++i) enviadas.insert(json::write(corpo(kRotaAvaliacao, i)));
    EXPECT_EQ(enviadas,
              (std::set<std::string>{R"({"avaliacao":{"vdaDsPedido":"2","vdaCdAvaliacao":4,)"
                                     R"("vdaBlIntegrada":false,"vdaCdVenda":991}})",
                                     R"({"avaliacao":{"vdaDsPedido":"3","vdaCdAvaliacao":5,)"
                                     R"("vdaBlIntegrada":false,"vdaCdVenda":992}})"}));
    // Rating 3 now holds 992 in place of 7, so the identifier that was sent is also the one
    // stored.
    EXPECT_EQ(estados(), "1:false:-,2:true:991,3:true:992,4:true:993,81:false:-,82:false:-");
    // Read after a single pass, so one match means the selection was logged once; the fragment
    // must keep the wording of the SQL.
    EXPECT_EQ(
        contaLog("where venda_avaliacao.vda_bl_integrada = false and pedido.ven_cd_venda > 0"), 1u);

    EnviarAvaliacao(h_.dmp)();
    // A second pass with nothing changed adds no request: uploaded ratings are done, and waiting
    // ones stay unsent.
    EXPECT_EQ(standin_.count("POST", kRotaAvaliacao), 2u);

    conn_.exec("update pedido set ven_cd_venda = 990 where codi = '1'");
    EnviarAvaliacao(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", kRotaAvaliacao), 3u);
    // Only rating 1 moved; 81 and 82 still wait behind their 0 and -1.
    EXPECT_EQ(estados(), "1:true:990,2:true:991,3:true:992,4:true:993,81:false:-,82:false:-");
}

// A confirmation by key marks as the upload does: only a row it would still send as it now
// stands. The rating of a sale gone up again since, or of no rating, stays as it is.
TEST_F(FollowUpTest, ConfirmingARatingStoresItsSalesIdentifierOnlyWhileItIsPending) {
    // Sale 00000001 has an identifier but is marked to go up again, so its rating must not be
    // confirmed. Rating 2 starts with an old identifier, 7, and the code of the last sale contains
    // a quote.
    conn_.exec(
        "update pedido set integracaoweb = 'N' where codi = '00000001';"
        "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('2', 'S', 991),"
        " ('O''1', 'S', 994);"
        "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao, vda_cd_venda) values"
        " ('2', 4, 7), ('00000001', 5, null), ('O''1', 6, null)");

    // The keys cover a pending rating, one whose sale goes up again, a number with no rating, and
    // two with quotes. A quote is part of the key's text: the fourth key matches no row, and O'1
    // finds exactly its own.
    for (const char* pedido : {"2", "00000001", "9", "2' or '1'='1", "O'1"}) {
        ConfirmaAvaliacao(h_.dmp, pedido);
    }

    // Rating 2 takes 991 from its sale in place of the 7 it held, as the upload would have stored
    // it.
    EXPECT_EQ(valor("select string_agg(vda_ds_pedido || ':' || vda_bl_integrada || ':' ||"
                    " coalesce(vda_cd_venda::text, '-'), ',' order by vda_ds_pedido)"
                    " from venda_avaliacao"),
              "00000001:false:-,2:true:991,O'1:true:994");
    // Confirming only writes to the local database; no request leaves for the cloud.
    EXPECT_EQ(standin_.received().size(), 0u);
}

TEST_F(FollowUpTest, ConfirmingANoteMarksOnlyThatPendingNote) {
    // Note 10 differs from 9 only in its number, so it shows that the key alone decides. Note 11
    // belongs to a cancelled sale and 12 has no image: the upload would send neither, so the
    // confirmation must not mark them. No note 99 exists.
    conn_.exec(
        "insert into pedido (codi, integracaoweb, ven_cd_venda, situ) values"
        " ('00000002', 'S', 502, 'C');"
        "insert into financeiro (codi, docu, nota_base64, not_bl_assinatura_enviada) values"
        " (9, '00000001', 'bm90YQ==', false), (10, '00000001', 'bm90YQ==', false),"
        " (11, '00000002', 'bm90YQ==', false), (12, '00000001', null, false)");

    for (const char* codi : {"9", "11", "12", "99"}) ConfirmaEnvioAssinatura(h_.dmp, codi);

    // Only note 9 is marked; the calls for 11, 12 and 99 change nothing and raise nothing.
    EXPECT_EQ(valor("select string_agg(codi || ':' || not_bl_assinatura_enviada, ','"
                    " order by codi) from financeiro"),
              "9:true,10:false,11:false,12:false");
    EXPECT_EQ(standin_.received().size(), 0u);
}

// The cards of a sale confirmed as its packet carries them: all its cards, and only of a sale
// the cloud holds.
TEST_F(FollowUpTest, ConfirmingTheCardsOfASaleMarksTheCardsItsPacketCarries) {
    // Sale 00000001 has two unsent cards, 00000002 has identifier 0, and 00000003 is fully ready
    // but is kept for the last call.
    conn_.exec(
        "insert into administradora (codadm, idt) values ('01', 61);"
        "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('00000002', 'S', 0),"
        " ('00000003', 'S', 503);"
        "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
        " (4, '00000001', '01', 15, 'N'), (5, '00000001', '01', 16, 'N'),"
        " (6, '00000002', '01', 17, 'N'), (7, '00000003', '01', 18, 'N')");
    const auto estados = [&] {
        return valor(
            "select string_agg(controle || car_fl_enviado, ',' order by controle)"
            " from cartes");
    };

    // An empty list of sales confirms nothing; it does not mean all of them.
    ConfirmaCartoesAlterados(h_.dmp, {});
    EXPECT_EQ(estados(), "4N,5N,6N,7N");
    // Both sales are named in one call: cards 4 and 5 are marked, while card 6 stays because its
    // sale has no identifier yet. One sale that does not qualify does not hold back the other.
    const std::vector<std::string> vendas = {"00000001", "00000002"};
    ConfirmaCartoesAlterados(h_.dmp, vendas);
    EXPECT_EQ(estados(), "4S,5S,6N,7N");
    // With this flag off the confirmation changes nothing, even for sale 503, which would
    // otherwise qualify. The flag stays off for the rest of the test, so this case has to come
    // last.
    h_.dmp.isPostgresSql = false;
    const std::vector<std::string> outra = {"00000003"};
    ConfirmaCartoesAlterados(h_.dmp, outra);
    EXPECT_EQ(estados(), "4S,5S,6N,7N");
    EXPECT_EQ(standin_.received().size(), 0u);
}

// The signed documents by kind and number, or by the uuid of the sale whose code is the
// number: every row of that kind and number, none of another kind.
TEST_F(FollowUpTest, ConfirmingSignedDocumentsMarksEveryRowOfThatKindAndNumber) {
    // The first uuid belongs to the sale with code 12, the number of documents 5 and 6. The second
    // belongs to a sale whose code is letters and so can match no document number.
    const std::string uuid12 = "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a12";
    const std::string uuidLetras = "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380aab";
    conn_.exec(
        "insert into documentos_assinados (doa_cd_documento_assinado, doa_cd_documento,"
        " doa_cd_tipo_documento, doa_bl_integrado) values (1, 7, 1, false), (2, 7, 1, false),"
        " (3, 7, 2, false), (5, 12, 2, false), (6, 12, 1, false);"
        "insert into pedido (codi, ven_ds_uuid) values ('12', '" +
        uuid12 + "'), ('AB', '" + uuidLetras + "'), ('99', default)");
    // With no marked document string_agg gives null, which coalesce turns into an empty text.
    const auto marcados = [&] {
        return valor(
            "select coalesce(string_agg(doa_cd_documento_assinado::text, ','"
            " order by doa_cd_documento_assinado), '') from documentos_assinados"
            " where doa_bl_integrado");
    };
    using model::TTipoDoc;

    // Both documents numbered 7 of kind 1 are marked. Document 3 has the same number under kind 2
    // and stays.
    ConfirmaEnvioDocumento(h_.dmp, TTipoDoc::tpPrePago, 7);
    EXPECT_EQ(marcados(), "1,2");
    // None of these leads to a document: an empty text, a sale's code in place of its uuid, the
    // uuid of a sale with a code of letters, and a text with quotes. Each call must return without
    // raising and mark nothing.
    for (const std::string& nenhum :
         {std::string(), std::string("12"), uuidLetras, std::string("x' or '1'='1")}) {
        ConfirmaEnvioVenda(h_.dmp, TTipoDoc::tpPrePagoVenda, nenhum);
    }
    EXPECT_EQ(marcados(), "1,2");
    // The uuid leads to sale 12, and its code to document 5. Document 6 has that number too, but
    // under kind 1.
    ConfirmaEnvioVenda(h_.dmp, TTipoDoc::tpPrePagoVenda, uuid12);
    EXPECT_EQ(marcados(), "1,2,5");
    // The same kind confirmed by number: this time 7 means document 3, not the two of kind 1
    // marked at the start.
    ConfirmaEnvioDocumento(h_.dmp, TTipoDoc::tpPrePagoVenda, 7);
    EXPECT_EQ(marcados(), "1,2,3,5");
}

// A member of the packet that is not a column of the marked row (a joined sale, a looked-up till
// or administrator, a cheque of the credit) changed while the packet is on its way: the row stays
// pending and the next pass sends the new value, once.
struct MembroMudado {
    const char* nome;
    const char* semente;
    std::string_view rota;
    // A pointer to the function that builds the step, so the table can exist before any fixture;
    // the test passes its own dmp when it runs the case.
    Step (*passo)(service::Tdmp&);
    // Run on a second connection after the request has arrived and before its reply, so it always
    // falls between the sending and the marking.
    const char* mudanca;
    const char* membro;  // "A.B": member B of object A (of A's first element when a list)
    const char* antes;
    const char* depois;
    const char* estado;  // the row's mark
    // The mark expected after the first pass, although the cloud accepted the packet; enviado is
    // the one after the last pass.
    const char* pendente;
    const char* enviado;
};

// Each change touches another table than the one being marked. A check of the marked row's own
// columns would see no difference, so the step has to notice that the packet built from the joined
// rows is no longer the same.
const MembroMudado kMembros[] = {
    {"PrePagoCaixa", "", kRotaPrePago, EnviarPrePago,
     "update fechacaixa set idt = 802 where cai_cd_caixa = 1", "prePago.preCdCaixa", "801", "802",
     "select pre_ds_integracaoweb from pre_pago", "N", "S"},
    {"PrePagoVenda", "update pre_pago set pre_ds_pedido = '00000001'", kRotaPrePago, EnviarPrePago,
     "update pedido set ven_cd_venda = 502", "prePago.preCdVenda", "501", "502",
     "select pre_ds_integracaoweb from pre_pago", "N", "S"},
    {"PrePagoCheque",
     "insert into cheques (controle, valor, banco, cd_prepago, chq_fl_tipo_inclusao)"
     " values (1, 10, '', 7, 'E')",
     kRotaPrePago, EnviarPrePago, "update cheques set valor = 12 where controle = 1",
     "cheques.chqVlCheque", "10", "12", "select pre_ds_integracaoweb from pre_pago", "N", "S"},
    {"CartoesAdministradora",
     "insert into administradora (codadm, idt) values ('01', 61);"
     "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
     " (4, '00000001', '01', 15, 'N')",
     kRotaCartoes, AtualizaCartoes, "update administradora set idt = 62",
     "CARTOES.CAR_CD_ADMINISTRADORA", "61", "62", "select car_fl_enviado from cartes", "N", "S"},
    {"AssinaturaVenda",
     "insert into financeiro (codi, docu, nota_base64, not_bl_assinatura_enviada) values"
     " (9, '00000001', 'bm90YQ==', false)",
     kRotaAssinatura, EnviarAssinaturaFinanceiro, "update pedido set ven_cd_venda = 502",
     "ven_cd_venda", "501", "502", "select not_bl_assinatura_enviada::text from financeiro",
     "false", "true"},
    {"AvaliacaoVenda",
     "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values ('00000001', 5)",
     kRotaAvaliacao, EnviarAvaliacao, "update pedido set ven_cd_venda = 502",
     "avaliacao.vdaCdVenda", "501", "502",
     "select vda_bl_integrada::text || coalesce(vda_cd_venda, 0) from venda_avaliacao", "false0",
     "true502"},
};

class MemberChangedOnItsWay : public FollowUpTest,
                              public ::testing::WithParamInterface<MembroMudado> {
  protected:
    // Follows the path to one value in each body sent. "cheques.chqVlCheque" takes the list
    // cheques, its first element and then the member. "ven_cd_venda" has no dot, so substr returns
    // the whole name and the value is read from the top of the packet.
    std::vector<std::string> enviados(const MembroMudado& c) const {
        std::vector<std::string> valores;
        const std::string_view membro = c.membro;
        const auto ponto = membro.find('.');
        for (const auto& r : standin_.received("POST", c.rota)) {
            const json::Value corpo = json::parse(r.body);
            const json::Value* v = corpo.find(membro.substr(0, ponto));
            if (v && ponto != std::string_view::npos) {
                // An empty list has no first element; it leads to "none", like a missing member.
                if (v->isArray()) v = v->empty() ? nullptr : &v->at(0);
                v = v ? v->find(membro.substr(ponto + 1)) : nullptr;
            }
            // The entry is added even when the member is missing, so the length of the result is
            // also the number of uploads.
            valores.push_back(v ? v->text() : "none");
        }
        return valores;
    }
};

// The first pass sends the old value and must not mark, the second sends the new one and marks,
// and the third has nothing left to send.
TEST_P(MemberChangedOnItsWay, StaysPendingAndGoesUpNextWithTheNewValueOnce) {
    const MembroMudado& c = GetParam();
    // A case with an empty seed works on the fixture's rows alone.
    if (*c.semente != '\0') conn_.exec(c.semente);
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (mudou || r.path != c.rota) return;
        // The change happens once only, at the first upload; the second pass then finds the rows
        // stable and can mark.
        mudou = true;
        // A separate connection plays another program of the site, working independently of the
        // connection the step uses.
        db::Connection outra(params_);
        outra.exec(c.mudanca);
    });

    c.passo(h_.dmp)();
    // The reply was an acceptance, and the row still has to be pending: marking it here would lose
    // the new value.
    EXPECT_EQ(valor(c.estado), c.pendente);
    // Counted after the first pass, where the change was met.
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    c.passo(h_.dmp)();
    c.passo(h_.dmp)();

    // Exactly two entries, the old value and then the new one. A third would mean that the last
    // pass sent a row already marked.
    EXPECT_EQ(enviados(c), (std::vector<std::string>{c.antes, c.depois}));
    EXPECT_EQ(valor(c.estado), c.enviado);
}

INSTANTIATE_TEST_SUITE_P(Membros, MemberChangedOnItsWay, ::testing::ValuesIn(kMembros),
                         [](const auto& info) { return std::string(info.param.nome); });

// Two rows of each upload; the cloud refuses the one whose packet holds `recusado`.
struct RecusaSeguinte {
    const char* nome;
    const char* semente;
    std::string_view rota;
    Step (*passo)(service::Tdmp&);
    const char* recusado;
    const char* estado;
    const char* esperado;
};

// recusado must occur in only one of the two packets. The two notes share sale 501, so they are
// told apart by their image text; the others differ by customer or by sale. The refused row comes
// first in key order, so the other one is not simply ahead of it.
const RecusaSeguinte kRecusas[] = {
    {"PrePago",
     "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
     " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb) values"
     " (8, '2026-04-06 11:00', 60, 513, '2026-04-06', '1', '001', 'N')",
     kRotaPrePago, EnviarPrePago, R"("preCdCliente":512)",
     "select string_agg(pre_cd_pre_pago || ':' || pre_ds_integracaoweb, ','"
     " order by pre_cd_pre_pago) from pre_pago",
     "7:N,8:S"},
    {"Cartoes",
     "insert into administradora (codadm, idt) values ('01', 61);"
     "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('00000002', 'S', 502);"
     "insert into cartes (controle, docu, codadm, valor, car_fl_enviado) values"
     " (4, '00000001', '01', 15, 'N'), (5, '00000002', '01', 16, 'N')",
     kRotaCartoes, AtualizaCartoes, R"("VEN_CD_VENDA":501)",
     "select string_agg(controle || ':' || car_fl_enviado, ',' order by controle) from cartes",
     "4:N,5:S"},
    {"Assinatura",
     "insert into financeiro (codi, docu, nota_base64, not_bl_assinatura_enviada) values"
     " (9, '00000001', 'bm90YQ==', false), (10, '00000001', 'b3V0cmE=', false)",
     kRotaAssinatura, EnviarAssinaturaFinanceiro, "bm90YQ==",
     "select string_agg(codi || ':' || not_bl_assinatura_enviada, ',' order by codi)"
     " from financeiro",
     "9:false,10:true"},
    {"Avaliacao",
     "insert into pedido (codi, integracaoweb, ven_cd_venda) values ('00000002', 'S', 502);"
     "insert into venda_avaliacao (vda_ds_pedido, vda_cd_avaliacao) values ('00000001', 5),"
     " ('00000002', 4)",
     kRotaAvaliacao, EnviarAvaliacao, R"("vdaCdVenda":501)",
     "select string_agg(vda_ds_pedido || ':' || vda_bl_integrada, ',' order by vda_ds_pedido)"
     " from venda_avaliacao",
     "00000001:false,00000002:true"},
};

class FollowUpRefused : public FollowUpTest,
                        public ::testing::WithParamInterface<RecusaSeguinte> {};

// Two passes with the same refusal: the row is tried again each time, but the log and the error
// report mention it only once.
TEST_P(FollowUpRefused, TheRefusedRowWaitsAloneReportedOnceWhileTheOtherGoes) {
    const RecusaSeguinte& c = GetParam();
    conn_.exec(c.semente);
    standin_.route("POST", std::string(c.rota),
                   [recusado = std::string(c.recusado)](const standin::ReceivedRequest& r) {
                       return Reply::json(r.body.find(recusado) != std::string::npos
                                              ? R"({"RET":1,"DET":"negado"})"
                                              : R"({"RET":0})");
                   });

    // A refusal is handled inside the step; it must not leave it as an exception, or the rows
    // after it would not go.
    EXPECT_NO_THROW(c.passo(h_.dmp)());
    EXPECT_NO_THROW(c.passo(h_.dmp)());

    // The error path can end the process; this value stays empty only if it did not.
    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_EQ(valor(c.estado), c.esperado);
    // Two uploads in the first pass and one in the second: the accepted row does not go again, the
    // refused one does.
    EXPECT_EQ(standin_.count("POST", c.rota), 3u);
    // The second refusal of the same row adds no line, although it was sent again.
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Recusas, FollowUpRefused, ::testing::ValuesIn(kRecusas),
                         [](const auto& info) { return std::string(info.param.nome); });

// A cheque's bank the cloud answers with something that is no bank record: that credit's packet
// cannot be built, so it waits alone, logged and reported once, and the other credit goes.
TEST_F(FollowUpTest, ACreditWhoseBankCannotBeLookedUpWaitsAloneWhileTheOtherGoes) {
    // Credit 7 gets a cheque that names its bank by text, which forces the lookup. Credit 8 has no
    // cheque and does not depend on it.
    conn_.exec(
        "insert into pre_pago (pre_cd_pre_pago, pre_ts_evento, pre_vl_pre_pago, pre_cd_cliente,"
        " pre_dt_movimento, pre_ds_turno, pre_ds_pdv, pre_ds_integracaoweb) values"
        " (8, '2026-04-06 11:00', 60, 513, '2026-04-06', '1', '001', 'N');"
        "insert into cheques (controle, valor, banco, cd_prepago, chq_fl_tipo_inclusao) values"
        " (1, 10, '341', 7, 'E')");
    // The reply is a success, but its OBJ is a list with two records for the same code, 41 and 42,
    // where the step needs a single one. The failure therefore happens while the packet is built,
    // before anything is sent.
    standin_.routine("BANCO", "CONSULTAR",
                     Reply::json(R"({"RET":0,"OBJ":[)"
                                 R"({"BAN_DS_CODIGO_BANCO":"341","BAN_CD_BANCO":41},)"
                                 R"({"BAN_DS_CODIGO_BANCO":"341","BAN_CD_BANCO":42}]})"));

    // Both passes meet the same failure for credit 7. The first must still go on to credit 8, and
    // the second must not report the error again.
    EXPECT_NO_THROW(EnviarPrePago(h_.dmp)());
    EXPECT_NO_THROW(EnviarPrePago(h_.dmp)());

    EXPECT_EQ(valor("select string_agg(pre_cd_pre_pago || ':' || pre_ds_integracaoweb, ','"
                    " order by pre_cd_pre_pago) from pre_pago"),
              "7:N,8:S");
    // A single upload over two passes: credit 8 went once, and no packet for credit 7 ever reached
    // the route.
    ASSERT_EQ(standin_.count("POST", kRotaPrePago), 1u);
    EXPECT_EQ(corpo(kRotaPrePago).find("prePago")->find("preCdCliente")->text(), "513");
    // The text differs from that of a refusal, since here the cloud never saw the credit.
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    EXPECT_FALSE(h_.endedWith.has_value());
}
}  // namespace
}  // namespace talvery::sync::test
