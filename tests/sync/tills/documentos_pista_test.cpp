// The till documents against the site database and the stand-in: which rows each upload takes,
// the packets it sends, and what each kind of reply leaves marked.
#include "sync/tills/documentos_pista.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "service/process_end.hpp"
#include "standin/cloud_standin.hpp"
#include "till_step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// The tables below that give a full route use these constants, while the tests that register a
// routine pass the part before the slash and the part after it separately. INCLUIR_CAIXA_MOVIMENTO
// serves supplies, expenses and till movements alike, so counting packets on it identifies an
// upload only because each such test runs a single step.
constexpr std::string_view kRotaRetirada = "TALVERY_PDV/INCLUIR_CAIXA_RETIRADA";
constexpr std::string_view kRotaMovimento = "TALVERY_PDV/INCLUIR_CAIXA_MOVIMENTO";
constexpr std::string_view kRotaExclusao = "TALVERY_PDV/EXCLUIR_CAIXA_RETIRADA";

// `modelo` with every "{name}" replaced by its value.
std::string preencher(std::string modelo,
                      const std::vector<std::pair<std::string, std::string>>& valores) {
    // Pairs are applied one after another, so a value that contained a later pair's name would
    // itself be replaced by that later pass.
    for (const auto& [nome, valor] : valores) {
        for (auto p = modelo.find(nome); p != std::string::npos; p = modelo.find(nome, p)) {
            modelo.replace(p, nome.size(), valor);
            // Resuming after the inserted text keeps a value that contains its own name from being
            // replaced again without end.
            p += valor.size();
        }
    }
    return modelo;
}

class DocumentosTest : public TillStepTest {
  protected:
    // The base fixture must be set up first. Till 01 gets the identifier 601, which the expected
    // packets carry as CRE_CD_CAIXA or CMO_CD_CAIXA. Till 02 keeps a null identifier, so rows
    // written against it have nothing to refer to and must wait.
    void SetUp() override {
        TillStepTest::SetUp();
        caixa(1, "01", "'1'", "601");   // registered
        caixa(2, "02", "'1'", "null");  // not registered yet
    }

    // The raw bodies the stand-in received on that route.
    std::vector<std::string> corpos(std::string_view rota) const {
        // Bodies stay unparsed because PacoteTest compares them character by character, including
        // member order and escaping such as 23\/05\/2025, which parsing would lose.
        std::vector<std::string> out;
        for (const auto& r : standin_.received("POST", rota)) out.push_back(r.body);
        return out;
    }
};

// One of the four row uploads and how to make a row of it.
struct Envio {
    const char* nome;
    void (*passo)(service::Tdmp&);
    // The message the step records when it runs. EsperaTest expects it to be the only one, which
    // is how it proves that waiting rows are silent.
    const char* titulo;
    const char* funcao;
    const char* chave;  // the body key of the row's local key
    // A row of 23 May 2025, shift 1, with value 10: {k} key, {pdv}, {func} employee, {flag} SQL.
    const char* linha;
    const char* enviado;  // SQL of a row's flag, the key appended
    const char* retida;   // SQL of rows of the registered till this upload never takes
};

// In each row template {pdv} and {func} sit inside SQL quotes, while {flag} stands bare so that a
// case can pass 'N', 'S' or null. The keys 30 and 31 in the last member stay clear of the small
// keys the tests choose themselves. That member may hold several statements, as the expenses entry
// does.
const Envio kEnvios[] = {
    {"Withdrawals", EnviaSangria, "Envia Sangria", "INCLUIR_CAIXA_RETIRADA", "CRE_CD_REFERENCIA",
     "insert into sangria_caixa (controle, dtmov, turno, codpdv, operador, dinheiro,"
     " integracaoweb) values ({k}, '2025-05-23', '1', '{pdv}', '{func}', 10, {flag})",
     "select integracaoweb from sangria_caixa where controle = ",
     // Null: it travels inside the till closing.
     "insert into sangria_caixa (controle, dtmov, turno, codpdv, operador, dinheiro)"
     " values (30, '2025-05-23', '1', '01', '700', 10)"},
    {"Supplies", EnviaSuprimento, "Envia Suprimento", "INCLUIR_CAIXA_MOVIMENTO", "CMO_CD_ID",
     "insert into suprimento (controle, dtmov, turno, codpdv, operador, dinheiro, integracaoweb)"
     " values ({k}, '2025-05-23', '1', '{pdv}', '{func}', 10, {flag})",
     "select integracaoweb from suprimento where controle = ",
     "insert into suprimento (controle, dtmov, turno, codpdv, operador, dinheiro)"
     " values (30, '2025-05-23', '1', '01', '700', 10)"},
    {"Expenses", EnviaDespesas, "Envia Despesas", "INCLUIR_CAIXA_MOVIMENTO", "CMO_CD_ID",
     "insert into despesa_pista (controle, matricula, dtmov, valor, turno, pdv, historico, cupom,"
     " integracaoweb) values ({k}, '{func}', '2025-05-23', 10, '1', '{pdv}', 'Lanche', '123',"
     " {flag})",
     "select integracaoweb from despesa_pista where controle = ",
     // The null flag, and a registered till of a terminal the site does not know.
     "insert into despesa_pista (controle, matricula, dtmov, valor, turno, pdv, historico)"
     " values (30, '700', '2025-05-23', 10, '1', '01', 'Lanche');"
     "insert into fechacaixa (cai_cd_caixa, dtmov, turno, codpdv, idt, fechado, integracaoweb)"
     " values (9, '2025-05-23', '1', '09', 609, 'N', 'N');"
     "insert into despesa_pista (controle, matricula, dtmov, valor, turno, pdv, historico,"
     " integracaoweb) values (31, '700', '2025-05-23', 10, '1', '09', 'Lanche', 'N')"},
    {"TillMovements", EnviaCaixaMovimento, "Envia Caixa Movimento", "INCLUIR_CAIXA_MOVIMENTO",
     "CMO_CD_ID",
     "insert into caixa_movimento (cmo_cd_controle, cmo_ds_historico, cmo_cd_plano_conta,"
     " cmo_ds_turno, cmo_ds_pdv, cmo_dt_movimento, cmo_vl_valor, cmo_ds_operador, cmo_fl_tipo,"
     " cmo_ds_integracaoweb) values ({k}, 'Troco', 3, '1', '{pdv}', '2025-05-23', 10, '{func}',"
     " 'C', {flag})",
     "select cmo_ds_integracaoweb from caixa_movimento where cmo_cd_controle = ",
     // Nothing to move: no value, card value or transfer value above 0.
     "insert into caixa_movimento (cmo_cd_controle, cmo_ds_historico, cmo_cd_plano_conta,"
     " cmo_ds_turno, cmo_ds_pdv, cmo_dt_movimento, cmo_vl_valor, cmo_vl_cartao,"
     " cmo_ds_operador, cmo_fl_tipo) values (30, 'Nada', 3, '1', '01', '2025-05-23', 0, 0,"
     " '700', 'C')"},
};

// Used to name the test cases. GoogleTest accepts only letters, digits and underscores there and
// needs each name to be unique within a suite, so a new table entry must follow both rules.
std::string nomeEnvio(const Envio& e) { return e.nome; }
// GoogleTest finds this overload through the type's namespace and prints the name in a failure
// message instead of the bytes of the struct.
void PrintTo(const Envio& e, std::ostream* os) { *os << e.nome; }

class EnvioTest : public DocumentosTest {
  protected:
    // The defaults describe a row that is ready to go: registered till 01, known employee 700,
    // flag 'N'. A test spoils one of them to make the row wait. The flag brings its own SQL
    // quotes, while pdv and func must come without them.
    void linha(const Envio& e, int k, const std::string& pdv = "01",
               const std::string& func = "700", const std::string& flag = "'N'") {
        conn_.exec(preencher(
            e.linha,
            {{"{k}", std::to_string(k)}, {"{pdv}", pdv}, {"{func}", func}, {"{flag}", flag}}));
    }
    // The stored query ends in "= ", so the key is simply appended: for a withdrawal with key 1 it
    // reads "where controle = 1".
    std::string enviado(const Envio& e, const std::string& k) { return valor(e.enviado + k); }
    // How many packets named that local key.
    std::size_t enviosDa(const Envio& e, const std::string& k) const {
        // Every packet received on the route is parsed again and its local key compared as text. A
        // body without that key counts as no match instead of failing the test.
        std::size_t n = 0;
        for (const auto& r : standin_.received("POST", std::string("TALVERY_PDV/") + e.funcao)) {
            const json::Value corpo = json::parse(r.body);
            const json::Value* v = corpo.find(e.chave);
            n += v != nullptr && v->text() == k ? 1 : 0;
        }
        return n;
    }
};

// What the cloud answers and what must follow. RespostaEnvioTest uses both flags. ExclusaoTest
// reuses the same replies but looks only at whether the reply was accepted.
struct Resposta {
    const char* nome;
    Reply resposta;
    bool aceita;
    bool fimDoPasso;  // the failed call ends the step (and the process)
};

// The unreadable reply is built from an accepting body on purpose: a row must not be confirmed
// when the answer cannot be parsed, whatever it was meant to say. Only the HTTP 500 ends the step;
// a refusal or an unreadable answer leaves the row at 'N' and lets the next one go.
const Resposta kRespostas[] = {
    {"Accepted", Reply::json(R"({"RET":0})"), true, false},
    {"Refused", Reply::json(R"({"RET":2,"MEN":"recusado"})"), false, false},
    {"NotJson", Reply::json(R"({"RET":0})").failing(Fault::NotJson), false, false},
    {"Failed", Reply::text("falhou", 500), false, true},
};

void PrintTo(const Resposta& r, std::ostream* os) { *os << r.nome; }

// Combine pairs each of the four uploads with each of the four replies, giving 16 cases with names
// such as WithdrawalsAccepted.
class RespostaEnvioTest : public EnvioTest,
                          public ::testing::WithParamInterface<std::tuple<Envio, Resposta>> {};

TEST_P(RespostaEnvioTest, ConfirmsOnlyTheAcceptedRowAndGoesOnUnlessTheCallFailed) {
    const auto& [e, r] = GetParam();
    linha(e, 1);
    linha(e, 2);
    // The first row sent gets the case's reply, the other is accepted.
    std::optional<std::string> primeira;
    // The test does not assume which row is sent first; it records the key of the first packet and
    // decides by that. If the same key came again in this pass it would get the same reply, not
    // the accepting one.
    standin_.routine("TALVERY_PDV", e.funcao, [&](const standin::ReceivedRequest& req) {
        const std::string k = json::parse(req.body).find(e.chave)->text();
        if (!primeira) primeira = k;
        return k == *primeira ? r.resposta : kAceito;
    });

    // In these tests the end of the process shows up as a ProcessEnded exception, so the step does
    // not return normally after a failed call.
    if (r.fimDoPasso) {
        EXPECT_THROW(e.passo(h_.dmp), service::ProcessEnded);
    } else {
        e.passo(h_.dmp);
    }

    // The expectations below read the recorded key, so the test must stop here if no packet
    // arrived at all.
    ASSERT_TRUE(primeira.has_value());
    const std::string outra = *primeira == "1" ? "2" : "1";
    // With Refused and row 1 first, row 1 stays 'N' while row 2 becomes 'S' after one packet. With
    // Failed, row 1 stays 'N' and the step ends there, so row 2 is also 'N' and no packet ever
    // named it.
    EXPECT_EQ(enviado(e, *primeira), r.aceita ? "S" : "N");
    EXPECT_EQ(enviado(e, outra), r.fimDoPasso ? "N" : "S");
    EXPECT_EQ(enviosDa(e, outra), r.fimDoPasso ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, RespostaEnvioTest,
                         ::testing::Combine(::testing::ValuesIn(kEnvios),
                                            ::testing::ValuesIn(kRespostas)),
                         [](const auto& info) {
                             return nomeEnvio(std::get<0>(info.param)) +
                                    std::get<1>(info.param).nome;
                         });

class EsperaTest : public EnvioTest, public ::testing::WithParamInterface<Envio> {};

// Every row here lacks one condition for going up: a registered till, a known employee, a pending
// flag, or whatever the upload's own withheld rows lack. None may produce a packet, a changed flag
// or a message beyond the step's title.
TEST_P(EsperaTest, RowsOfAnUnregisteredTillAnUnknownEmployeeOrNotItsOwnWaitSilently) {
    const Envio& e = GetParam();
    linha(e, 1, "02");         // till not registered
    linha(e, 2, "01", "799");  // no such employee
    linha(e, 3, "01", "700", "'S'");
    conn_.exec(e.retida);
    // The route is ready to accept, so a row sent by mistake would be marked and counted rather
    // than hidden behind a failing call.
    standin_.routine("TALVERY_PDV", e.funcao, kAceito);

    e.passo(h_.dmp);

    // This also covers rows 30 and 31, whose flags are not read back: a packet for either would
    // make the count nonzero.
    EXPECT_EQ(standin_.count("POST", std::string("TALVERY_PDV/") + e.funcao), 0u);
    EXPECT_EQ(enviado(e, "1"), "N");
    EXPECT_EQ(enviado(e, "2"), "N");
    EXPECT_EQ(enviado(e, "3"), "S");
    EXPECT_EQ(mensagens(), std::vector<std::string>{e.titulo});
}

INSTANTIATE_TEST_SUITE_P(Uploads, EsperaTest, ::testing::ValuesIn(kEnvios),
                         [](const auto& info) { return nomeEnvio(info.param); });

// The packet takes the till's and the employee's identifiers from joined rows: a row whose
// employee gets another identifier while its packet is on its way is not marked as the one that
// went up, and the next pass sends it with the new one, once.
class NoCaminhoTest : public EnvioTest, public ::testing::WithParamInterface<Envio> {};

// The first pass sends employee identifier 70, which becomes 77 before the reply arrives, so the
// accepted row stays 'N' and one line is logged. The second pass sends 77 and marks the row. The
// third finds nothing pending, which makes two packets in all.
TEST_P(NoCaminhoTest, AJoinedMemberChangedOnItsWayGoesUpNextWithItsNewValueOnce) {
    const Envio& e = GetParam();
    linha(e, 1);
    standin_.routine("TALVERY_PDV", e.funcao, kAceito);
    bool mudou = false;
    // The hook runs between the arrival of the packet and its reply, when the step has already
    // read the row but not yet marked it. The guard limits the change to the first reply, so the
    // second pass meets stable data.
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        // The change goes through a connection of its own, as it would from another program, while
        // the step is still waiting on its call.
        db::Connection outra(params_);
        outra.exec("update funcionarios set idt = 77 where matr = '700'");
    });

    e.passo(h_.dmp);
    EXPECT_EQ(enviado(e, "1"), "N");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    e.passo(h_.dmp);
    e.passo(h_.dmp);

    const auto enviados = corpos(std::string("TALVERY_PDV/") + e.funcao);
    ASSERT_EQ(enviados.size(), 2u);
    // The pattern starts after the prefix so that it fits both CRE_CD_FUNCIONARIO and
    // CMO_CD_FUNCIONARIO. The closing comma bounds the number, so 70 cannot match the start of a
    // longer one such as 700.
    EXPECT_NE(enviados[0].find("_CD_FUNCIONARIO\":70,"), std::string::npos) << enviados[0];
    EXPECT_NE(enviados[1].find("_CD_FUNCIONARIO\":77,"), std::string::npos) << enviados[1];
    EXPECT_EQ(enviado(e, "1"), "S");
}

INSTANTIATE_TEST_SUITE_P(Uploads, NoCaminhoTest, ::testing::ValuesIn(kEnvios),
                         [](const auto& info) { return nomeEnvio(info.param); });

// A row the cloud refuses waits alone, with one line and one report however often it is
// refused, and the next row goes.
class RecusaTest : public EnvioTest, public ::testing::WithParamInterface<Envio> {};

// Row 1 is refused in both passes and row 2 accepted in the first. Row 1 is therefore sent twice
// and row 2 once, yet the log line and the report for row 1 appear only once across the two
// passes.
TEST_P(RecusaTest, ARefusedRowWaitsAloneWithOneLineAndOneReport) {
    const Envio& e = GetParam();
    linha(e, 1);
    linha(e, 2);
    // The refusal depends on the key and not on arrival order, so row 1 is refused again in the
    // second pass.
    standin_.routine("TALVERY_PDV", e.funcao, [&](const standin::ReceivedRequest& req) {
        return json::parse(req.body).find(e.chave)->text() == "1"
                   ? Reply::json(R"({"RET":2,"MEN":"recusado"})")
                   : kAceito;
    });

    e.passo(h_.dmp);
    e.passo(h_.dmp);

    EXPECT_EQ(enviado(e, "1"), "N");
    EXPECT_EQ(enviado(e, "2"), "S");
    EXPECT_EQ(enviosDa(e, "1"), 2u);
    EXPECT_EQ(enviosDa(e, "2"), 1u);
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Uploads, RecusaTest, ::testing::ValuesIn(kEnvios),
                         [](const auto& info) { return nomeEnvio(info.param); });

// A value its packet cannot carry keeps that row waiting alone: a withdrawal's date, a card of
// a till movement.
struct Veneno {
    const char* nome;
    void (*passo)(service::Tdmp&);
    std::string_view rota;
    const char* chave;
    const char* linhas;    // rows 1 (cannot go) and 2 of the registered till
    // The two flags are joined into one string in key order, so "NS" means that row 1 still waits
    // and row 2 went up.
    const char* enviados;  // SQL: the flags of rows 1 and 2, in order
    const char* tabela;    // as the line names it
};

// PostgreSQL accepts 'infinity' as a date, but it has no day, month or year to write in a packet.
// In the first case it is in the row itself. In the second it is in a card whose car_cd_servico is
// 1, the key of movement 1; movement 2 has a card value of 0 and carries no card. The movements
// name no flag, so they rely on the column's default counting as pending.
const Veneno kVenenos[] = {
    {"WithdrawalOfNoDate", EnviaSangria, kRotaRetirada, "CRE_CD_REFERENCIA",
     "insert into sangria_caixa (controle, dtmov, turno, codpdv, operador, dinheiro, dataemissao,"
     " integracaoweb) values (1, '2025-05-23', '1', '01', '700', 10, 'infinity', 'N'),"
     " (2, '2025-05-23', '1', '01', '700', 10, '2025-05-23', 'N')",
     "select string_agg(integracaoweb, '' order by controle) from sangria_caixa", "sangria_caixa"},
    {"MovementWithACardOfNoDate", EnviaCaixaMovimento, kRotaMovimento, "CMO_CD_ID",
     "insert into caixa_movimento (cmo_cd_controle, cmo_ds_historico, cmo_cd_plano_conta,"
     " cmo_ds_turno, cmo_ds_pdv, cmo_dt_movimento, cmo_vl_valor, cmo_vl_cartao, cmo_ds_operador,"
     " cmo_fl_tipo) values (1, 'M', 3, '1', '01', '2025-05-23', 0, 30, '700', 'C'),"
     " (2, 'M', 3, '1', '01', '2025-05-23', 10, 0, '700', 'C');"
     "insert into cartes (controle, valor, movto, car_cd_servico) values (5, 30, 'infinity', 1)",
     "select string_agg(cmo_ds_integracaoweb, '' order by cmo_cd_controle) from caixa_movimento",
     "caixa_movimento"},
};

class VenenoTest : public DocumentosTest, public ::testing::WithParamInterface<Veneno> {};

// Unlike a refused row, row 1 never reaches the cloud: the only packet in two passes is that of
// row 2, sent in the first. The second pass tries row 1 again without repeating its log line or
// its report.
TEST_P(VenenoTest, ARowWhosePacketDoesNotBuildWaitsAloneAndTheNextGoes) {
    const Veneno& v = GetParam();
    conn_.exec(v.linhas);
    standin_.route("POST", std::string(v.rota), kAceito);

    v.passo(h_.dmp);
    v.passo(h_.dmp);

    EXPECT_EQ(valor(v.enviados), "NS");
    const auto enviados = recebidos(v.rota);
    ASSERT_EQ(enviados.size(), 1u);
    EXPECT_EQ(enviados[0].find(v.chave)->text(), "2");
    EXPECT_EQ(contaLog("Registro não enviado, fica pendente: "), 1u);
    // The line must name both table and key, since that is what lets someone find the row that is
    // waiting.
    EXPECT_EQ(contaLog(std::string("Tabela: ") + v.tabela + " chave: 1"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Values, VenenoTest, ::testing::ValuesIn(kVenenos),
                         [](const auto& info) { return std::string(info.param.nome); });

struct Pacote {
    const char* nome;
    void (*passo)(service::Tdmp&);
    std::string_view rota;
    const char* linha;
    const char* corpo;  // exactly as sent
};

// The withdrawal's amounts all differ, so a column written under the wrong key shows up in the
// comparison. Its null cheque_vista goes out as 0, and its account 0 is still sent, as the text
// "0", whereas a supply with account 0 omits the key. The till movement refers to terminal 02 and
// gets 32 although till 02 is not registered: only the movement's own till has to be.
const Pacote kPacotes[] = {
    {"Withdrawal", EnviaSangria, kRotaRetirada,
     "insert into sangria_caixa (controle, dtmov, turno, codpdv, operador, dinheiro,"
     " cheque_vista, cartao_credito, notas, carta_frete, emprestimo, despesa, cheque_pre,"
     " cre_vl_vale, san_vl_atual_transferencia, hsmov, dataemissao, san_ds_coo, san_tx_obs,"
     " cre_cd_conta, cre_ds_uuid, cre_ts_coleta, san_ds_numero_documento, integracaoweb)"
     " values (5, '2025-05-23', '1', '01', '700', 100, null, 2, 3, 4, 5, 6, 7, 8, 9.5,"
     " '10:15:00', '2025-05-23', '000321', 'cofre', 0, 'a1b2', '2025-05-23 10:16:00', 'D9', 'N')",
     R"({"CRE_CD_CAIXA":601,"CRE_CD_FUNCIONARIO":70,"CRE_VL_DINHEIRO":100,"CRE_VL_CHEQUE":0,)"
     R"("CRE_VL_CARTAO":2,"CRE_VL_NOTA":3,"CRE_VL_CARTA_FRETE":4,"CRE_VL_EMPRESTIMO":5,)"
     R"("CRE_VL_DESPESA":6,"CRE_VL_CHEQUE_PRE":7,"CRE_VL_VALE":8,"CRE_VL_TRANSFERENCIA":9.5,)"
     R"("CRE_TM_SANGRIA":"10:15:00","CRE_DT_SANGRIA":"23\/05\/2025","CRE_DS_COO":"000321",)"
     R"("CRE_TX_OBS":"cofre","CRE_CD_REFERENCIA":5,"CRE_CD_CONTA":"0","CRE_DS_UUID":"a1b2",)"
     R"("CRE_TS_COLETA":"23\/05\/2025 10:16:00","CRE_DS_NUMERO_DOCUMENTO":"D9"})"},
    {"SupplyWithAccount", EnviaSuprimento, kRotaMovimento,
     "insert into suprimento (controle, dtmov, turno, codpdv, operador, dinheiro,"
     " cmo_ds_historico, cmo_cd_plano_conta, cmo_cd_conta, integracaoweb)"
     " values (6, '2025-05-23', '1', '01', '700', 50, 'Troco inicial', 12, 5, 'N')",
     R"({"CMO_CD_CAIXA":601,"CMO_CD_FUNCIONARIO":70,"CMO_VL_CAIXA_MOVIMENTO":50,)"
     R"("CMO_DS_COO":"000000","CMO_FL_TIPO":"C","CMO_DS_HISTORICO":"Troco inicial",)"
     R"("CMO_CD_ID":6,"CMO_CD_PLANO_CONTA":12,"CMO_CD_CONTA":5})"},
    // An account of 0 is none: the key is not sent.
    {"SupplyWithAccountZero", EnviaSuprimento, kRotaMovimento,
     "insert into suprimento (controle, dtmov, turno, codpdv, operador, dinheiro,"
     " cmo_ds_historico, cmo_cd_plano_conta, cmo_cd_conta, integracaoweb)"
     " values (6, '2025-05-23', '1', '01', '700', 50, 'Troco inicial', 12, 0, 'N')",
     R"({"CMO_CD_CAIXA":601,"CMO_CD_FUNCIONARIO":70,"CMO_VL_CAIXA_MOVIMENTO":50,)"
     R"("CMO_DS_COO":"000000","CMO_FL_TIPO":"C","CMO_DS_HISTORICO":"Troco inicial",)"
     R"("CMO_CD_ID":6,"CMO_CD_PLANO_CONTA":12})"},
    // The account is the terminal's; without a sale there is no VEN_CD_VENDA.
    {"Expense", EnviaDespesas, kRotaMovimento,
     "update pdv set pdv_cd_conta = 9 where codpdv = '01';"
     "insert into despesa_pista (controle, matricula, dtmov, valor, turno, pdv, historico, cupom,"
     " cmo_cd_plano_conta, cmo_bl_cashback, adt_cd_fornecedor, integracaoweb)"
     " values (7, '701', '2025-05-23', 12.5, '1', '01', 'Lanche', '123', 13, false, 4, 'N')",
     R"({"CMO_CD_CAIXA":601,"CMO_CD_FUNCIONARIO":71,"CMO_VL_CAIXA_MOVIMENTO":12.5,)"
     R"("CMO_DS_COO":"123","CMO_FL_TIPO":"D","CMO_DS_HISTORICO":"Lanche",)"
     R"("CMO_CD_PLANO_CONTA":13,"CMO_CD_ID":7,"CMO_BL_CASHBACK":false,"CMO_CD_CONTA":9,)"
     R"("ADT_CD_FORNECEDOR":4})"},
    // The employee and terminal it refers to by their cloud identifiers.
    {"TillMovement", EnviaCaixaMovimento, kRotaMovimento,
     "insert into caixa_movimento (cmo_cd_controle, cmo_ds_historico, cmo_cd_plano_conta,"
     " cmo_ds_turno, cmo_ds_pdv, cmo_dt_movimento, cmo_vl_valor, cmo_ds_operador, cmo_fl_tipo,"
     " cmo_bl_fundo_caixa, cmo_ds_operador_referencia, cmo_ds_pdv_referencia, cmo_vl_cartao,"
     " cmo_vl_transferencia) values (8, 'Fundo', 3, '1', '01', '2025-05-23', 40, '700', 'D',"
     " true, '701', '02', 0, 0)",
     R"({"CMO_CD_CAIXA":601,"CMO_CD_FUNCIONARIO":70,"CMO_VL_CAIXA_MOVIMENTO":40,)"
     R"("CMO_DS_COO":"000000","CMO_FL_TIPO":"D","CMO_DS_HISTORICO":"Fundo",)"
     R"("CMO_CD_PLANO_CONTA":3,"CMO_CD_ID":8,"CMO_BL_FUNDO_CAIXA":true,)"
     R"("CMO_CD_FUNCIONARIO_REFERENCIA":71,"CMO_CD_PDV_REFERENCIA":32,"CMO_VL_CARTAO":0,)"
     R"("CMO_VL_TRANSFERENCIA":0})"},
};

class PacoteTest : public DocumentosTest, public ::testing::WithParamInterface<Pacote> {};

// Comparing the whole list checks the number of packets as well as the text: a second packet, a
// reordered key or a number sent as a string would each fail.
TEST_P(PacoteTest, SendsTheRowUnderItsKeysInSelectOrder) {
    conn_.exec(GetParam().linha);
    standin_.route("POST", std::string(GetParam().rota), kAceito);

    GetParam().passo(h_.dmp);

    EXPECT_EQ(corpos(GetParam().rota), std::vector<std::string>{GetParam().corpo});
}

INSTANTIATE_TEST_SUITE_P(Packets, PacoteTest, ::testing::ValuesIn(kPacotes),
                         [](const auto& info) { return std::string(info.param.nome); });

// The state of the sale an expense points to. Nenhuma stores a null reference and Vazia an empty
// string; the other three create a real sale, respectively sent, still pending, and pending but
// cancelled.
enum class Venda { Nenhuma, Vazia, Enviada, Pendente, Cancelada };

struct Despesa {
    const char* nome;
    const char* historico;
    Venda venda;
    const char* cupom;
    // When this is false no packet is expected, and the type, sale and coupon fields of the case
    // are not looked at.
    bool enviada;
    const char* tipo;
    const char* venCdVenda;  // empty: no such key
    const char* coo;
};

// The type becomes "B" only when the history is "Resgate cashback" and the expense refers to a
// real sale; otherwise it is "D". A sale that is pending and not cancelled holds the expense back,
// while a cancelled one lets it go without VEN_CD_VENDA. A coupon of six characters is sent as it
// is, and one of seven is replaced by "0".
const Despesa kDespesas[] = {
    {"RedemptionOfASentSale", "Resgate cashback", Venda::Enviada, "123", true, "B", "9001", "123"},
    {"RedemptionOfAnUnsentSale", "Resgate cashback", Venda::Pendente, "123", false, "", "", ""},
    {"RedemptionOfACancelledSale", "Resgate cashback", Venda::Cancelada, "123", true, "B", "",
     "123"},
    {"RedemptionWithoutSale", "Resgate cashback", Venda::Nenhuma, "123", true, "D", "", "123"},
    {"RedemptionWithAnEmptySale", "Resgate cashback", Venda::Vazia, "123", true, "D", "", "123"},
    {"OtherHistoryWithASentSale", "Lanche", Venda::Enviada, "123", true, "D", "9001", "123"},
    {"SevenCharacterCoupon", "Lanche", Venda::Nenhuma, "1234567", true, "D", "", "0"},
    {"SixCharacterCoupon", "Lanche", Venda::Nenhuma, "123456", true, "D", "", "123456"},
};

class DespesaTest : public DocumentosTest, public ::testing::WithParamInterface<Despesa> {};

TEST_P(DespesaTest, TypeSaleAndCouponFollowTheRowAndASaleNotInTheCloudHoldsItBack) {
    const Despesa& d = GetParam();
    // Holds SQL text rather than a plain value: null, an empty literal, or the quoted code of the
    // sale created below.
    std::string pedido = "null";
    if (d.venda == Venda::Vazia) pedido = "''";
    if (d.venda == Venda::Enviada || d.venda == Venda::Pendente || d.venda == Venda::Cancelada) {
        const std::string codi = venda("01", d.venda == Venda::Enviada ? "'S'" : "'N'", "null",
                                       "'1'", d.venda == Venda::Cancelada ? "'C'" : "null");
        // All three kinds of sale get the number 9001, including the pending and the cancelled
        // one. Its absence from the cancelled sale's packet therefore comes from the sale's state
        // and not from a missing number.
        conn_.exec("update pedido set ven_cd_venda = 9001 where codi = $1", {codi});
        pedido = "'" + codi + "'";
    }
    conn_.exec(
        "insert into despesa_pista (controle, matricula, dtmov, valor, turno, pdv, historico,"
        " cupom, pedido, integracaoweb) values (7, '700', '2025-05-23', 5, '1', '01', '" +
        std::string(d.historico) + "', '" + d.cupom + "', " + pedido + ", 'N')");
    standin_.routine("TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO", kAceito);

    EnviaDespesas(h_.dmp);

    EXPECT_EQ(valor("select integracaoweb from despesa_pista"), d.enviada ? "S" : "N");
    const auto enviados = recebidos(kRotaMovimento);
    ASSERT_EQ(enviados.size(), d.enviada ? 1u : 0u);
    // An expense held back has no packet, so there is no first element to examine.
    if (!d.enviada) return;
    EXPECT_EQ(enviados[0].find("CMO_FL_TIPO")->text(), d.tipo);
    EXPECT_EQ(enviados[0].find("CMO_DS_COO")->text(), d.coo);
    const json::Value* venda = enviados[0].find("VEN_CD_VENDA");
    // An absent key is compared as an empty string, which is how the table writes that no sale
    // number is expected.
    EXPECT_EQ(venda != nullptr ? venda->text() : std::string(), d.venCdVenda);
}

INSTANTIATE_TEST_SUITE_P(Expenses, DespesaTest, ::testing::ValuesIn(kDespesas),
                         [](const auto& info) { return std::string(info.param.nome); });

// A till movement of the registered till with `valores` (", v, v") in `colunas` (", c, c").
void movimento(db::Connection& conn, int chave, const std::string& colunas,
               const std::string& valores) {
    // Both extra pieces are spliced in behind the last fixed column and value, so each must begin
    // with a comma and they must agree in number. The flag is not named, which leaves the row
    // pending by the column's default.
    conn.exec(
        "insert into caixa_movimento (cmo_cd_controle, cmo_ds_historico, cmo_cd_plano_conta,"
        " cmo_ds_turno, cmo_ds_pdv, cmo_dt_movimento, cmo_ds_operador, cmo_fl_tipo" +
        colunas + ") values (" + std::to_string(chave) +
        ", 'Movimento', 3, '1', '01', '2025-05-23', '700', 'C'" + valores + ")");
}

TEST_F(DocumentosTest, AMovementCarriesItsCardsAndTransfersOnlyWhereItHasAny) {
    // A card belongs to a movement through car_cd_servico and a transfer through trb_cd_servico.
    // Cards 1 and 2 (20 + 10 = 30) go with movement 8 and the transfer of 20 with movement 9,
    // while card 3 points to 77 and must appear in neither packet. Card 2 names administrator
    // '99', which is not stored.
    conn_.exec(
        "insert into administradora (idt, codadm) values (44, '01');"
        "insert into banco (codban, nomban) values ('001', 'Brasil');"
        "insert into cartes (controle, codadm, valor, car_cd_servico) values"
        " (1, '01', 20, 8), (2, '99', 10, 8), (3, '01', 5, 77);"
        "insert into transferencia_bancaria (trb_cd_transferencia_bancaria, ven_ds_referencia,"
        " trb_cd_conta, trb_dt_transferencia_bancaria, trb_vl_transferencia_bancaria,"
        " trb_cd_servico, trb_ds_codigo_banco) values (4, '', 3, '2025-05-23', 20, 9, '001')");
    // The plain value is 0 in both movements, so it is the card or transfer amount above 0 that
    // makes them go up.
    movimento(conn_, 8, ", cmo_vl_valor, cmo_vl_cartao", ", 0, 30");
    movimento(conn_, 9, ", cmo_vl_valor, cmo_vl_transferencia", ", 0, 20");
    standin_.routine("TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO", kAceito);
    // The transfer stores only the bank code '001'; the identifier 41 expected in its packet comes
    // from this reply.
    standin_.routine(
        "BANCO", "CONSULTAR",
        Reply::json(R"({"RET":0,"OBJ":{"BAN_DS_CODIGO_BANCO":"001","BAN_CD_BANCO":41}})"));

    EnviaCaixaMovimento(h_.dmp);

    const auto enviados = recebidos(kRotaMovimento);
    ASSERT_EQ(enviados.size(), 2u);
    // The packets may arrive in either order, so each one is recognised by its CMO_CD_ID before
    // its contents are checked.
    for (const json::Value& pacote : enviados) {
        const json::Members& membros = pacote.members();
        if (pacote.find("CMO_CD_ID")->text() == "8") {
            // The cards come last, after the row's keys; the unknown administrator is 0, which
            // the card's JSON leaves out.
            EXPECT_EQ(membros.back().name, "CARTOES");
            EXPECT_EQ(pacote.find("TRANSFERENCIAS"), nullptr);
            const json::Value* cartoes = pacote.find("CARTOES");
            ASSERT_EQ(cartoes->size(), 2u);
            for (const json::Value& cartao : cartoes->items()) {
                const json::Value* adm = cartao.find("CAR_CD_ADMINISTRADORA");
                if (cartao.find("CAR_CD_REFERENCIA")->text() == "1") {
                    ASSERT_NE(adm, nullptr);
                    EXPECT_EQ(adm->text(), "44");
                } else {
                    EXPECT_EQ(cartao.find("CAR_CD_REFERENCIA")->text(), "2");
                    EXPECT_EQ(adm, nullptr);
                }
            }
        } else {
            EXPECT_EQ(membros.back().name, "TRANSFERENCIAS");
            EXPECT_EQ(pacote.find("CARTOES"), nullptr);
            const json::Value* transferencias = pacote.find("TRANSFERENCIAS");
            ASSERT_EQ(transferencias->size(), 1u);
            EXPECT_EQ(transferencias->at(0).find("TRB_CD_BANCO")->text(), "41");
        }
    }
    // Only the movement with a transfer needs the bank's identifier, so one question is enough for
    // both packets.
    EXPECT_EQ(standin_.count("POST", "BANCO/CONSULTAR"), 1u);
    EXPECT_EQ(valor("select count(*) from caixa_movimento where cmo_ds_integracaoweb = 'S'"), "2");
}

// A card the movement's packet carries, changed while the packet is on its way: the movement
// stays pending and goes up next with the card as it now stands, once.
TEST_F(DocumentosTest, AMovementWhoseCardChangedOnItsWayGoesUpNextWithTheNewCard) {
    // Only the card row changes, from 20 to 25; the movement's own columns stay as they were. The
    // check made before marking must therefore cover the cards the packet carried and not just the
    // movement.
    conn_.exec("insert into cartes (controle, valor, car_cd_servico) values (1, 20, 8)");
    movimento(conn_, 8, ", cmo_vl_valor, cmo_vl_cartao", ", 0, 20");
    standin_.routine("TALVERY_PDV", "INCLUIR_CAIXA_MOVIMENTO", kAceito);
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("update cartes set valor = 25 where controle = 1");
    });

    // The first pass sends 20 and leaves the movement pending, the second sends 25 and marks it,
    // and the third must send nothing.
    for (int i = 0; i < 3; ++i) EnviaCaixaMovimento(h_.dmp);

    const auto enviados = recebidos(kRotaMovimento);
    ASSERT_EQ(enviados.size(), 2u);
    EXPECT_EQ(enviados[0].find("CARTOES")->at(0).find("CAR_VL_CARTAO")->text(), "20");
    EXPECT_EQ(enviados[1].find("CARTOES")->at(0).find("CAR_VL_CARTAO")->text(), "25");
    EXPECT_EQ(valor("select cmo_ds_integracaoweb from caixa_movimento"), "S");
}

class ExclusaoTest : public DocumentosTest, public ::testing::WithParamInterface<Resposta> {
  protected:
    // The identifier is built from the key, 'u1' for key 1, so the test can tell whether each
    // entry of the array pairs the two values of the same row. The flag is SQL text with its own
    // quotes.
    void exclusao(int chave, const std::string& pdv, const std::string& flag) {
        conn_.exec(
            "insert into sangria_exclusao (controle, dtmov, turno, codpdv, operador, cre_ds_uuid,"
            " integracaoweb) values (" +
            std::to_string(chave) + ", '2025-05-23', 1, '" + pdv + "', '700', 'u" +
            std::to_string(chave) + "', " + flag + ")");
    }
    // The row stored as already marked is listed too, so a result of "5" means that the step
    // marked nothing.
    std::string marcadas() {
        return valor(
            "select string_agg(controle::text, ',' order by controle) from sangria_exclusao"
            " where integracaoweb = 'S'");
    }
};

// Rows 1, 2 and 3 share a single request, so they share its outcome: an accepted reply gives
// "1,2,3,5", and each of the others leaves "5". Row 4 waits for its till and row 5 has already
// gone.
TEST_P(ExclusaoTest, SendsEveryRemovalInOneArrayAndMarksAllOrNone) {
    for (int chave : {1, 2, 3}) exclusao(chave, "01", "'N'");
    exclusao(4, "02", "'N'");  // till not registered
    exclusao(5, "01", "'S'");
    standin_.routine("TALVERY_PDV", "EXCLUIR_CAIXA_RETIRADA", GetParam().resposta);

    // The failed call ends in this exception and the other replies do not. It is swallowed so that
    // the same checks on the packet and the flags run for every reply.
    try {
        ExcluiSangriaWeb(h_.dmp);
    } catch (const service::ProcessEnded&) {
    }

    const auto enviados = recebidos(kRotaExclusao);
    ASSERT_FALSE(enviados.empty());
    const json::Value& lista = enviados[0];
    ASSERT_EQ(lista.size(), 3u);
    std::vector<std::string> chaves;
    for (const json::Value& item : lista.items()) {
        ASSERT_EQ(item.size(), 2u);
        EXPECT_EQ(item.members()[0].name, "CRE_CD_REFERENCIA");
        EXPECT_EQ(item.find("CRE_DS_UUID")->text(), "u" + item.find("CRE_CD_REFERENCIA")->text());
        chaves.push_back(item.find("CRE_CD_REFERENCIA")->text());
    }
    // The order inside the array is not part of what is tested, so the keys are sorted first.
    // Comparing them as text is enough for single digits.
    std::sort(chaves.begin(), chaves.end());
    EXPECT_EQ(chaves, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(marcadas(), GetParam().aceita ? "1,2,3,5" : "5");
}

INSTANTIATE_TEST_SUITE_P(Replies, ExclusaoTest, ::testing::ValuesIn(kRespostas),
                         [](const auto& info) { return std::string(info.param.nome); });

// With nothing to remove the step still announces itself but must not post an empty array.
TEST_F(DocumentosTest, NoRemovalSendsNothing) {
    ExcluiSangriaWeb(h_.dmp);
    EXPECT_EQ(standin_.count("POST", kRotaExclusao), 0u);
    EXPECT_EQ(mensagens(), std::vector<std::string>{"Excluindo Sangria"});
}

// No document is pending, yet each upload still records its title, so the messages alone show that
// all five ran and in which order.
TEST_F(DocumentosTest, TheEntryPointRunsTheFiveUploadsInOrder) {
    EnviaDocumentosPista(h_.dmp)();
    EXPECT_EQ(mensagens(),
              (std::vector<std::string>{"Envia Sangria", "Envia Suprimento", "Envia Despesas",
                                        "Envia Caixa Movimento", "Excluindo Sangria"}));
}

}  // namespace
}  // namespace talvery::sync::test
