// The value-exchange upload against the site database and the stand-in: which records go with
// an exchange and how they are changed, and which replies mark it sent.
#include "sync/tills/troca_valores.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

constexpr std::string_view kRotaTroca = "TALVERY_PDV/INCLUIR_TROCA_VALORES";

// An accepted reply carrying the given identifier. The number is not checked here, so the reply
// cases also use it with 0 and -1 to get replies that are accepted but bring no usable identifier.
Reply aceitaCom(int idt) {
    return Reply::json(R"({"RET":0,"OBJ":{"trv_cd_troca_valores":)" + std::to_string(idt) + "}}");
}

class TrocaValoresTest : public TillStepTest {
  protected:
    // The same reply answers each request, so when a test sends several exchanges they all end up
    // with identifier 900.
    void SetUp() override {
        TillStepTest::SetUp();
        standin_.routine("TALVERY_PDV", "INCLUIR_TROCA_VALORES", aceitaCom(900));
    }

    // Inserts one exchange with all amounts zero, by default still to be sent. `documento` is what
    // cheques refer to and `chave` what transfers refer to, so a test must pass matching values to
    // the helpers below. The texts are spliced into the SQL unescaped: an apostrophe in one would
    // break the statement.
    void troca(int chave, const std::string& documento, const std::string& status,
               const std::string& enviada = "N") {
        conn_.exec(
            "insert into troca_valores (trv_cd_troca_valores, trv_ds_documento, trv_cd_cliente,"
            " trv_cd_funcionario, trv_cd_caixa_funcionario, trv_vl_entrada, trv_vl_saida,"
            " trv_vl_e_cheque, trv_vl_e_dinheiro, trv_vl_e_carta_frete, trv_vl_e_vale,"
            " trv_vl_s_servico, trv_vl_s_cheque_troco, trv_vl_s_vale, trv_vl_s_dinheiro,"
            " trv_fl_status, trv_ts_inclusao, trv_fl_integracaoweb) values (" +
            std::to_string(chave) + ", '" + documento +
            "', 40, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0,"
            " 0, '" +
            status + "', '2025-05-23 10:00:00', '" + enviada + "')");
    }
    // Ties a cheque to the exchange by document together with the inclusion type 'T'. `valor` is
    // SQL text, not a number, which lets a test pass "0" to make a cheque that stays out of the
    // packet.
    void chequeDe(int controle, const std::string& documento, const std::string& valor = "20") {
        conn_.exec(
            "insert into cheques (controle, valor, chq_fl_tipo_inclusao,"
            " chq_ds_doc_troca_valores) values (" +
            std::to_string(controle) + ", " + valor + ", 'T', '" + documento + "')");
    }
    // Tied by the exchange's key, not its document. The origin account is built from the
    // transfer's own key, so transfer 7 gets 'CO-7', the text a test can look for in the
    // description that is sent.
    void transferenciaDe(int chave, int troca, const std::string& pdv) {
        conn_.exec(
            "insert into transferencia_bancaria (trb_cd_transferencia_bancaria,"
            " ven_ds_referencia, trb_cd_conta, trb_dt_transferencia_bancaria,"
            " trb_vl_transferencia_bancaria, trb_cd_troca_valores, trb_ds_pdv,"
            " trb_ds_conta_origem) values (" +
            std::to_string(chave) + ", '', 45, '2025-05-23', 30, " + std::to_string(troca) + ", '" +
            pdv + "', 'CO-" + std::to_string(chave) + "')");
    }
    // The members of the one packet sent, in order.
    std::vector<std::string> membros() const {
        const auto corpos = recebidos(kRotaTroca);
        std::vector<std::string> nomes;
        // With no packet or several there is no single list to return, so the result is a text
        // such as "<2 packets>". It matches no expected list, and the failed comparison then shows
        // the count.
        if (corpos.size() != 1) return {"<" + std::to_string(corpos.size()) + " packets>"};
        for (const auto& [nome, valor] : corpos[0].members()) nomes.push_back(nome);
        return nomes;
    }
    // Returns a copy of the first body received since the last clear. Keep it in a local before
    // holding pointers that find() gives, because they point into that copy.
    json::Value pacote() const { return recebidos(kRotaTroca).at(0); }
    // Builds a new upload object for each pass, so what a second pass knows of the first comes
    // from the database or the shared data module, not from the object.
    void enviar() { EnviarTrocaValores(h_.dmp)(); }
};

// One case: the exchange's status, which records are created for it, and the packet members
// expected in order. `nome` becomes part of the test's name.
struct Registros {
    const char* nome;
    const char* status;
    bool cheque;
    bool transferencia;
    std::vector<std::string> membros;
};

// The first case has both records and still expects TROCA alone, so the status decides. The second
// has the right status but no record worth sending, and expects the empty arrays to be left out
// rather than sent empty.
const Registros kRegistros[] = {
    {"NotStatusIAlone", "C", true, true, {"TROCA"}},
    {"StatusIWithoutRecordsAlone", "I", false, false, {"TROCA"}},
    {"StatusIWithChequesAndTransfers", "I", true, true, {"TROCA", "CHEQUE", "TRANSFERENCIA"}},
};

class RegistrosTest : public TrocaValoresTest, public ::testing::WithParamInterface<Registros> {};

TEST_P(RegistrosTest, TheExchangeCarriesTheNonEmptyArraysOfItsRecordsOnlyForStatusI) {
    const Registros& r = GetParam();
    troca(1, "TV1", r.status);
    chequeDe(5, "TV1", "0");  // no value: never sent
    if (r.cheque) chequeDe(6, "TV1");
    if (r.transferencia) transferenciaDe(7, 1, "01");
    // The transfer is made at till 01, and the packet is to carry that till's cost centre. This is
    // an update, so it relies on the till's row being there already; otherwise nothing changes and
    // the 66 expected below cannot appear.
    conn_.exec("update pdv set pdv_cd_centro_custo = 66 where codpdv = '01'");

    enviar();

    EXPECT_EQ(membros(), r.membros);
    const json::Value p = pacote();
    EXPECT_EQ(p.find("TROCA")->find("TRV_DS_DOCUMENTO")->text(), "TV1");
    // Looks inside the array only when it is present. Whether it had to be present was settled by
    // the comparison of members above, so a missing array cannot slip through here.
    if (const json::Value* t = p.find("TRANSFERENCIA")) {
        ASSERT_EQ(t->size(), 1u);
        const json::Value& transferencia = t->at(0);
        EXPECT_EQ(transferencia.find("TRB_DS_TRANSFERENCIA_BANCARIA")->text(),
                  "TRANSF. TROCA VALORES - CO-7");
        EXPECT_EQ(transferencia.find("TRB_CD_CENTRO_CUSTO")->text(), "66");
        // The site's own key for the transfer must not travel to the cloud.
        EXPECT_EQ(transferencia.find("TRB_CD_TRANSFERENCIA_BANCARIA"), nullptr);
    }
    if (const json::Value* c = p.find("CHEQUE")) {
        // Two cheques refer to TV1 here, 5 with value zero and 6 with value 20, so a size of one
        // proves the filter.
        ASSERT_EQ(c->size(), 1u);
        EXPECT_EQ(c->at(0).find("CHQ_CD_CONTROLE")->text(), "6");
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which binds the `nome` of each new case.
INSTANTIATE_TEST_SUITE_P(Records, RegistrosTest, ::testing::ValuesIn(kRegistros),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TrocaValoresTest, EveryKindGoesInItsOrderAndNamesTheCloudsIdentifiers) {
    troca(1, "TV1", "I");
    // Gives each site code a cloud identifier: client '00012' is 81, term '030' is 82,
    // administrator '07' is 83. Freight letter 3 uses known codes, while letter 4 uses '99999' and
    // '999', which match no row. Voucher 14 was generated by the exchange and voucher 15 used by
    // it, so each belongs in a different array.
    conn_.exec(
        "insert into clientes (idt, cli_cod_a) values (81, '00012');"
        "insert into prazos (idt, codpra) values (82, '030');"
        "insert into administradora (idt, codadm) values (83, '07');"
        "insert into carta (codi, car_ds_doc_troca_valores, valor, clie, prazo, movto)"
        " values (3, 'TV1', 250.5, '00012', '030', '2025-05-23'),"
        " (4, 'TV1', 10, '99999', '999', '2025-05-23');"
        "insert into chequesd (controle, cqt_fl_tipo_documento, cqt_ds_documento)"
        " values (12, 'T', 'TV1');"
        "insert into caixa_movimento (cmo_cd_controle, cmo_fl_tipo_documento, cmo_ds_documento,"
        " cmo_ds_historico, cmo_cd_plano_conta, cmo_dt_movimento, cmo_vl_valor,"
        " cmo_cd_caixa_funcionario, cmo_ds_turno, cmo_ds_pdv, cmo_ds_operador, cmo_fl_tipo)"
        " values (13, 'T', 'TV1', 'Troco', 0, '2025-05-23', 5, 9, '1', '01', '700', 'S');"
        "insert into creditoscliente (val_cd_vale, numero_vale, val_cd_sequencia,"
        " val_cd_unidade_negocio, valor, val_fl_tipo_documento_gerado, val_ds_documento_gerado,"
        " val_fl_tipo_documento_usado, val_ds_documento_usado) values"
        " (14, 14, 1, 7, 15, 'T', 'TV1', null, null), (15, 15, 1, 7, 15, null, null, 'T', 'TV1');"
        "insert into cartes (controle, codadm, car_ds_doc_troca_valores, valor)"
        " values (16, '07', 'TV1', 12);");
    chequeDe(11, "TV1");
    transferenciaDe(17, 1, "09");  // a terminal the site does not know

    enviar();

    EXPECT_EQ(membros(), (std::vector<std::string>{"TROCA", "CHEQUE", "CARTA_FRETE", "CHEQUE_TROCO",
                                                   "CAIXA_MOVIMENTO", "VALE_GERADO",
                                                   "VALE_UTILIZADO", "CARTAO", "TRANSFERENCIA"}));
    const json::Value p = pacote();
    const json::Value& cartas = *p.find("CARTA_FRETE");
    ASSERT_EQ(cartas.size(), 2u);
    // The order of the two letters within the array is not part of the check. If the first has
    // code 3 the index is 0, otherwise 1, and `1 - conhecida` is then the other letter.
    const std::size_t conhecida = cartas.at(0).find("NOT_CD_CODIGO")->text() == "3" ? 0 : 1;
    EXPECT_EQ(cartas.at(conhecida).find("NOT_CD_PRAZO")->text(), "82");
    EXPECT_EQ(cartas.at(conhecida).find("NOT_CD_CLIENTE")->text(), "81");
    // A code without a matching row leaves the member out altogether; the site's raw code is not
    // sent in its place.
    EXPECT_EQ(cartas.at(1 - conhecida).find("NOT_CD_PRAZO"), nullptr);
    EXPECT_EQ(cartas.at(1 - conhecida).find("NOT_CD_CLIENTE"), nullptr);
    EXPECT_EQ(p.find("CARTAO")->at(0).find("CAR_CD_ADMINISTRADORA")->text(), "83");
    EXPECT_EQ(p.find("TRANSFERENCIA")->at(0).find("TRB_CD_CENTRO_CUSTO"), nullptr);
}

// An exchange of status "I" whose voucher, generated or used by it, the voucher upload still
// takes waits for it and goes naming the voucher's identifier once it is sent; one whose
// voucher never goes up does not wait.
TEST_F(TrocaValoresTest, AnExchangeWaitsForAVoucherStillToGoUpAndThenNamesIt) {
    caixa(1, "01");
    troca(1, "TV1", "I");
    troca(2, "TV2", "I");
    // The vouchers agree in date, shift, till and pending flag but not in employee. Voucher 1, of
    // employee 700, holds back TV1, which generated it; voucher 2, of employee 799, does not hold
    // back TV2, which used it.
    conn_.exec(
        "insert into creditoscliente (idcreditoscliente, val_cd_vale, numero_vale,"
        " val_cd_sequencia, val_cd_unidade_negocio, valor, val_fl_tipo, integracaoweb,"
        " movtogerado, turnogerado, pdvgerado, funcgerado, val_fl_tipo_documento_gerado,"
        " val_ds_documento_gerado, val_fl_tipo_documento_usado, val_ds_documento_usado) values"
        " (1, null, 14, 1, 7, 15, 'P', 'N', '2025-05-23', '1', '01', '700', 'T', 'TV1', null,"
        " null),"
        " (2, null, 15, 1, 7, 15, 'P', 'N', '2025-05-23', '1', '01', '799', null, null, 'T',"
        " 'TV2')");

    enviar();

    ASSERT_EQ(standin_.count("POST", kRotaTroca), 1u);
    EXPECT_EQ(pacote().find("TROCA")->find("TRV_DS_DOCUMENTO")->text(), "TV2");
    EXPECT_EQ(valor("select string_agg(trv_ds_documento || trv_fl_integracaoweb, ','"
                    " order by trv_ds_documento) from troca_valores"),
              "TV1N,TV2S");

    // Does by hand what a successful voucher upload would leave: the sent flag and the cloud's
    // identifier, set together.
    conn_.exec(
        "update creditoscliente set integracaoweb = 'S', val_cd_vale = 914"
        " where idcreditoscliente = 1");
    // Without this the count below would include the first pass, and pacote() would return TV2's
    // packet again.
    standin_.clearReceived();
    enviar();

    ASSERT_EQ(standin_.count("POST", kRotaTroca), 1u);
    const json::Value p = pacote();
    EXPECT_EQ(p.find("TROCA")->find("TRV_DS_DOCUMENTO")->text(), "TV1");
    ASSERT_NE(p.find("VALE_GERADO"), nullptr);
    EXPECT_EQ(p.find("VALE_GERADO")->at(0).find("VAL_CD_VALE")->text(), "914");
}

// A cheque the exchange's packet carries, changed while the packet is on its way: the exchange
// keeps the cloud's identifier and stays pending, and the next pass sends it with the cheque as
// it now stands, once.
TEST_F(TrocaValoresTest, AnExchangeWhoseChequeChangedOnItsWayKeepsItsIdentifierAndGoesAgainOnce) {
    troca(1, "TV1", "I");
    chequeDe(6, "TV1", "20");
    // The hook runs before every reply, so the flag limits the change to the first request and
    // lets the second pass finish undisturbed.
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        // A connection of its own makes the change come from outside the upload, after the packet
        // has arrived and before its reply.
        db::Connection outra(params_);
        outra.exec("update cheques set valor = 21 where controle = 6");
    });

    enviar();
    EXPECT_EQ(valor("select trv_fl_integracaoweb || ' ' || coalesce(trv_cd_idt::text, '-')"
                    " from troca_valores"),
              "N 900");
    // The first of these passes resends the exchange and marks it; the second must find nothing to
    // do, which is why two bodies are expected and not three.
    enviar();
    enviar();

    const auto corpos = recebidos(kRotaTroca);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos[0].find("CHEQUE")->at(0).find("CHQ_VL_CHEQUE")->text(), "20");
    EXPECT_EQ(corpos[1].find("CHEQUE")->at(0).find("CHQ_VL_CHEQUE")->text(), "21");
    EXPECT_EQ(valor("select trv_fl_integracaoweb || ' ' || trv_cd_idt from troca_valores"),
              "S 900");
}

// An exchange whose time is no time cannot go in its packet: it waits alone, with one line and
// one report, and the other goes.
TEST_F(TrocaValoresTest, AnExchangeThatCannotGoWaitsAloneAndTheOtherGoes) {
    troca(1, "TV1", "C");
    troca(2, "TV2", "C");
    // PostgreSQL accepts 'infinity' as a timestamp, so the row is valid in the database and the
    // trouble appears only when the packet is built.
    conn_.exec(
        "update troca_valores set trv_ts_inclusao = 'infinity' where trv_cd_troca_valores = 1");

    enviar();
    // The second pass meets TV1 still pending, so the counts of one below also show that its
    // failure is not told again.
    enviar();

    const auto corpos = recebidos(kRotaTroca);
    ASSERT_EQ(corpos.size(), 1u);
    EXPECT_EQ(corpos[0].find("TROCA")->find("TRV_DS_DOCUMENTO")->text(), "TV2");
    EXPECT_EQ(valor("select string_agg(trv_fl_integracaoweb, '' order by trv_cd_troca_valores)"
                    " from troca_valores"),
              "NS");
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("Tabela: troca_valores chave: 1"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// Only the exchanges flagged "N" go up, whatever their status (the table's default flag is
// "N"); an accepted one gets the cloud's identifier and the flag and nothing else: the empty
// cancellation stays null, the status keeps its letter and the recording time its microseconds.
TEST_F(TrocaValoresTest, OnlyExchangesFlaggedNGoUpAndTheMarkWritesTheIdentifierAndTheFlagAlone) {
    troca(1, "TV1", "C");
    troca(2, "TV2", "C", "S");
    troca(4, "TV4", "C", "X");
    troca(5, "TV5", "P");
    troca(3, "TV3", "C");
    conn_.exec(
        "update troca_valores set trv_fl_integracaoweb = default,"
        " trv_ts_inclusao = '2025-05-23 10:00:00.123456' where trv_cd_troca_valores = 3");
    // Reads whole rows minus the two columns the mark may write, so a change to any other column
    // shows up, including columns added to the table later.
    const auto resto = [this] {
        return valor("select string_agg((to_jsonb(t) - 'trv_cd_idt' - 'trv_fl_integracaoweb')"
                     "::text, ';' order by trv_cd_troca_valores) from troca_valores t");
    };
    const std::string antes = resto();
    // Exchanges 2 and 4 are compared with no column removed, since not even their flag or
    // identifier may change.
    const std::string outras = valor("select string_agg(to_jsonb(t)::text, ';' order by"
                                     " trv_cd_troca_valores) from troca_valores t"
                                     " where trv_cd_troca_valores in (2, 4)");

    enviar();

    std::vector<std::string> documentos;
    for (const auto& c : recebidos(kRotaTroca)) {
        documentos.push_back(c.find("TROCA")->find("TRV_DS_DOCUMENTO")->text());
    }
    // Sorted because the order in which exchanges go up is not being tested.
    std::sort(documentos.begin(), documentos.end());
    EXPECT_EQ(documentos, (std::vector<std::string>{"TV1", "TV3", "TV5"}));
    EXPECT_EQ(resto(), antes);
    // Each group reads key, identifier, flag, status, cancellation: "1:900SCnull" is exchange 1
    // with identifier 900, flag S, status C and no cancellation time.
    EXPECT_EQ(valor("select string_agg(trv_cd_troca_valores || ':' || coalesce(trv_cd_idt::text,"
                    " '-') || trv_fl_integracaoweb || trv_fl_status ||"
                    " coalesce(trv_ts_cancelamento::text, 'null'), ' ' order by"
                    " trv_cd_troca_valores) from troca_valores"),
              "1:900SCnull 2:-SCnull 3:900SCnull 4:-XCnull 5:900SPnull");
    EXPECT_EQ(valor("select trv_ts_inclusao::text from troca_valores where trv_cd_troca_valores = 3"),
              "2025-05-23 10:00:00.123456");
    EXPECT_EQ(valor("select string_agg(to_jsonb(t)::text, ';' order by trv_cd_troca_valores)"
                    " from troca_valores t where trv_cd_troca_valores in (2, 4)"),
              outras);

    // Nothing is pending any more.
    enviar();
    // Nothing was cleared in between, so three is still the total of the first pass.
    EXPECT_EQ(standin_.count("POST", kRotaTroca), 3u);
}

struct RespostaTroca {
    const char* nome;
    Reply resposta;
    const char* estado;   // flag and identifier afterwards
    const char* retorno;  // how the logged reply begins
};

// GoogleTest calls this to print a case in its messages, giving the name instead of a dump of the
// struct's bytes.
void PrintTo(const RespostaTroca& r, std::ostream* os) { *os << r.nome; }

// The refused case carries a valid identifier, 900, and still expects "N -": the refusal outweighs
// it. Zero and negative identifiers count as none. For the reply that is not JSON the expected
// beginning is empty, so only the presence of the log line is checked.
const RespostaTroca kRespostasTroca[] = {
    {"AcceptedWithIdentifier", aceitaCom(900), "S 900", R"({"RET":0)"},
    {"AcceptedWithoutIdentifier", Reply::json(R"({"RET":0,"OBJ":{}})"), "N -", R"({"RET":0)"},
    {"AcceptedWithIdentifierZero", aceitaCom(0), "N -", R"({"RET":0)"},
    {"AcceptedWithNegativeIdentifier", aceitaCom(-1), "N -", R"({"RET":0)"},
    {"Refused", Reply::json(R"({"RET":2,"MEN":"recusado","OBJ":{"trv_cd_troca_valores":900}})"),
     "N -", R"({"RET":2,"MEN":"recusado")"},
    {"NotJson", aceitaCom(900).failing(Fault::NotJson), "N -", ""},
};

class RespostaTrocaTest : public TrocaValoresTest,
                          public ::testing::WithParamInterface<RespostaTroca> {};

TEST_P(RespostaTrocaTest,
       OnlyAnAcceptedReplyWithAnIdentifierMarksTheExchangeSentAndEveryReplyIsLogged) {
    troca(1, "TV1", "C");
    // Already sent, so the single request counted below must be TV1's.
    troca(2, "TV2", "C", "S");
    standin_.routine("TALVERY_PDV", "INCLUIR_TROCA_VALORES", GetParam().resposta);

    enviar();

    EXPECT_EQ(standin_.count("POST", kRotaTroca), 1u);
    // The voucher removal keeps the vouchers of an exchange not marked "S".
    EXPECT_EQ(valor("select trv_fl_integracaoweb || ' ' || coalesce(trv_cd_idt::text, '-')"
                    " from troca_valores where trv_cd_troca_valores = 1"),
              GetParam().estado);
    EXPECT_EQ(contaLog("TROCA_VALORES - Incluir: {\"TROCA\":{"), 1u);
    // Every reply is logged, whatever it says.
    EXPECT_EQ(contaLog("TROCA_VALORES - Retorno: "), 1u);
    // The match covers the label and the start of the reply, so the logged text has to be the
    // reply itself.
    EXPECT_EQ(contaLog(std::string("TROCA_VALORES - Retorno: ") + GetParam().retorno), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, RespostaTrocaTest, ::testing::ValuesIn(kRespostasTroca),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
