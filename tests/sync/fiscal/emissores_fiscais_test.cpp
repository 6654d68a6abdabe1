// The registration of fiscal issuers and SAT devices against PostgreSQL and the stand-in: the
// packets, the identifiers stored, replies that register nothing, the change and till uploads,
// the device credentials kept out of the log, and the order of the printer and price upload.
#include "sync/fiscal/emissores_fiscais.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fiscal_upload_fixture.hpp"
#include "service/data_modules/dm_web.hpp"
#include "service/process_end.hpp"
#include "service/steps/recording_steps.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

// The cloud's registration: the identifier is `base` + the local key of the packet.
standin::Handler registra(std::string chave, std::string membro, int base) {
    // The handler copies its arguments because it is called long after registra has returned. With
    // membro "ECF_CD_ECF" and base 100, a packet whose local key is 2 is answered
    // {"RET":0,"OBJ":{"ECF_CD_ECF":102}}, so a stored identifier shows which local row it was
    // given for.
    return [=](const standin::ReceivedRequest& r) {
        const auto pacote = json::parse(r.body);
        // The packet must hold the member named by chave as a whole number, since its raw text is
        // dereferenced and converted without a check.
        const int referencia = std::stoi(pacote.find(chave)->raw());
        return Reply::json(R"({"RET":0,"OBJ":{")" + membro + R"(":)" +
                           std::to_string(base + referencia) + "}}");
    };
}

// Adds what the registration steps need to the fiscal upload fixture: issuer rows, and the data
// module whose dataset the device step takes. The steps are run directly, one pass per call, so a
// test calls a step twice to see what a pass leaves for the next.
class RegistroTest : public FiscalUploadTest {
  protected:
    // The identifier is passed as SQL text and goes in unquoted, which lets a test store null, 0
    // or a real number. Key 1 gives order '001' and series 'S1', values the packet checks rely on.
    void ecf(int chave, const std::string& idt) {
        conn_.exec(
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values (" +
            std::to_string(chave) + ", '00" + std::to_string(chave) + "', 'S" +
            std::to_string(chave) + "', 'MARCA', 'MODELO', " + idt + ")");
    }
    // Builds the step anew for each call, so whatever a second pass knows about the first comes
    // from the database, h_.dmp or web_, not from the step object.
    void enviarEquipamentos() { EnviarEquipamentoSat(h_.dmp, web_.JCDSSatEquipamento)(); }

    // Bound to the connection inside h_.dmp, which belongs to the base fixture: it is therefore
    // built after h_ and destroyed before it. Its callback drops the text it is given.
    service::Tdm_web web_{&h_.dmp.JsonConnection1, [](const std::string&) {}};
};

// Null and 0 both mean that the issuer has no identifier yet, so issuers 1 and 2 go up; issuer 3
// already holds 55 and must be neither sent nor altered.
TEST_F(RegistroTest, IssuersWithoutIdentifierAreRegisteredAndKeepTheCloudsIdentifier) {
    ecf(1, "null");
    ecf(2, "0");
    ecf(3, "55");
    standin_.routine("ECF", "INCLUIR", registra("ECF_CD_REFERENCIA", "ECF_CD_ECF", 100));

    IncluirEcf(h_.dmp)();

    // A set makes the comparison independent of the order in which the issuers are sent. It would
    // also hide a packet sent twice, which the request count at the end of the test rules out.
    std::set<std::string> corpos;
    for (const auto& r : standin_.received("POST", kRotaEcf)) corpos.insert(r.body);
    EXPECT_EQ(corpos, (std::set<std::string>{
                          R"({"ECF_CD_REFERENCIA":1,"ECF_DS_ORDEM":"001","ECF_DS_SERIE":"S1",)"
                          R"("ECF_DS_MARCA":"MARCA","ECF_DS_MODELO":"MODELO"})",
                          R"({"ECF_CD_REFERENCIA":2,"ECF_DS_ORDEM":"002","ECF_DS_SERIE":"S2",)"
                          R"("ECF_DS_MARCA":"MARCA","ECF_DS_MODELO":"MODELO"})"}));
    // In PostgreSQL, joining a null with || gives null and string_agg skips it, so an issuer left
    // without an identifier would vanish from the text and fail the comparison.
    EXPECT_EQ(valor("select string_agg(idecf || ':' || idt || ':' || ecfserie, ',' order by idecf)"
                    " from ecf"),
              "1:101:S1,2:102:S2,3:55:S3");
    // Registered, they are offered no more.
    IncluirEcf(h_.dmp)();
    // The count covers both passes: two requests from the first and none from the second.
    EXPECT_EQ(standin_.count("POST", kRotaEcf), 2u);
}

// Chooses which registration a parameterised case exercises: the step to run, its route, its
// packet members and the table that is checked.
enum class Registro { Ecf, Sat };

// One reply that must not register the row, with the traces it should leave after two passes. A
// null linha means that the case checks no log line.
struct RespostaRegistro {
    const char* nome;
    Registro registro;
    Reply resposta;       // the cloud's answer to the first issuer or device
    const char* linha;    // the line that says why it stays unregistered, if the step writes one
    std::size_t relatos;  // error reports sent for it
};

// RegistroTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class RegistrationNotTaken : public RegistroTest,
                             public ::testing::WithParamInterface<RespostaRegistro> {};

// The first row's reply registers nothing: that row stores nothing and is offered again, while
// the second row is registered in the same pass and the step goes on to its end.
TEST_P(RegistrationNotTaken, StoresNothingForThatRowWhileTheNextIsRegistered) {
    // Rows are made in both tables whatever the case, but just one step runs. The rows to register
    // start as null and as 0, so both forms of "no identifier" are covered.
    const RespostaRegistro& c = GetParam();
    ecf(1, "null");
    ecf(2, "0");
    equipamento(1, "0", "'N'");
    equipamento(2, "null", "'S'");
    const bool ehEcf = c.registro == Registro::Ecf;
    const std::string chave = ehEcf ? "ECF_CD_REFERENCIA" : "SAE_CD_REFERENCIA";
    // Both kinds use base 100, so the second row ends with 102 whether it is an issuer or a
    // device.
    const standin::Handler registro =
        registra(chave, ehEcf ? "ECF_CD_ECF" : "sae_cd_sat_equipamento", 100);
    standin_.routine(ehEcf ? "ECF" : "TALVERY_PDV", ehEcf ? "INCLUIR" : "INCLUIR_SAT_EQUIPAMENTO",
                     [&](const standin::ReceivedRequest& r) {
                         // The raw JSON text of the local key is compared, so the first row gets
                         // the case's reply on every pass and the other row is registered
                         // normally. The captured locals outlive both passes, which run inside
                         // this test body.
                         return json::parse(r.body).find(chave)->raw() == "1" ? c.resposta
                                                                              : registro(r);
                     });
    const auto rodar = [&] { ehEcf ? IncluirEcf(h_.dmp)() : enviarEquipamentos(); };

    // The first pass offers both rows. The second shows that the failed row is still pending and
    // that the registered one is not.
    EXPECT_NO_THROW(rodar());
    EXPECT_NO_THROW(rodar());

    EXPECT_FALSE(h_.endedWith.has_value());
    // Three requests in all: rows 1 and 2 in the first pass, then row 1 alone in the second.
    EXPECT_EQ(standin_.count("POST", ehEcf ? kRotaEcf : kRotaIncluirSat), 3u);
    if (ehEcf) {
        // The coalesce shows a null identifier as -1, which keeps it apart from a stored 0: issuer
        // 1 must still be null, not zeroed by the reply.
        EXPECT_EQ(valor("select string_agg(idecf || ':' || coalesce(idt, -1), ',' order by idecf)"
                        " from ecf"),
                  "1:-1,2:102");
    } else {
        // Device 1 keeps both its 0 and its 'N' flag, so it is still waiting to be registered and
        // its change is still waiting too.
        EXPECT_EQ(valor("select string_agg(sae_cd_sat_equipamento || ':' ||"
                        " coalesce(sae_cd_idt, -1) || sae_fl_integracaoweb, ','"
                        " order by sae_cd_sat_equipamento) from sat_equipamento"),
                  "1:0N,2:102S");
        // A device without its identifier is no change the cloud could take.
        EXPECT_EQ(standin_.count("POST", kRotaAlterarSat), 0u);
        // The line appears once per pass, which shows that the step reaches its change part even
        // though a registration before it failed.
        EXPECT_EQ(contaLog("Envia Equipamento SAT - alteracao"), 2u);
    }
    if (c.linha != nullptr) {
        // The cases with a report are refusals, and their line is written once although the row is
        // refused in both passes. The line for a reply without a usable identifier is written
        // again in each pass, hence 2.
        EXPECT_EQ(contaLog(c.linha), c.relatos > 0 ? 1u : 2u);
    }
    // Also counted over both passes: a refusal that repeats sends no second report.
    EXPECT_EQ(relatosDeErro(), c.relatos);
}

// An identifier counts only when RET is 0 and the number is not 0. The reply with RET 2 and
// identifier 9 is therefore treated as a refusal and the 9 is not stored, while RET 0 with a
// missing or zero identifier is logged but not reported as an error.
INSTANTIATE_TEST_SUITE_P(
    Respostas, RegistrationNotTaken,
    ::testing::Values(
        RespostaRegistro{"EcfRecusa", Registro::Ecf, kRecusa,
                         "Registro recusado pela nuvem, fica pendente: ", 1},
        RespostaRegistro{"EcfNaoJson", Registro::Ecf,
                         Reply::json(R"({"RET":0,"OBJ":{"ECF_CD_ECF":9}})").failing(Fault::NotJson),
                         nullptr, 0},
        RespostaRegistro{"EcfSemRegistro", Registro::Ecf, Reply::json(R"({"RET":0,"OBJ":{}})"),
                         "ECF não registrado pela nuvem - IDECF: 1", 0},
        RespostaRegistro{"EcfIdentificadorZero", Registro::Ecf,
                         Reply::json(R"({"RET":0,"OBJ":{"ECF_CD_ECF":0}})"),
                         "ECF não registrado pela nuvem - IDECF: 1", 0},
        RespostaRegistro{"EcfRecusadaComIdentificador", Registro::Ecf,
                         Reply::json(R"({"RET":2,"OBJ":{"ECF_CD_ECF":9}})"),
                         "Registro recusado pela nuvem, fica pendente: ", 1},
        RespostaRegistro{"SatRecusa", Registro::Sat, kRecusa,
                         "Registro recusado pela nuvem, fica pendente: ", 1},
        RespostaRegistro{
            "SatNaoJson", Registro::Sat,
            Reply::json(R"({"RET":0,"OBJ":{"sae_cd_sat_equipamento":9}})").failing(Fault::NotJson),
            nullptr, 0},
        RespostaRegistro{"SatSemRegistro", Registro::Sat, Reply::json(R"({"RET":0,"OBJ":[]})"),
                         "Equipamento SAT não registrado pela nuvem - Código: 1", 0},
        RespostaRegistro{"SatIdentificadorZero", Registro::Sat,
                         Reply::json(R"({"RET":0,"OBJ":{"sae_cd_sat_equipamento":0}})"),
                         "Equipamento SAT não registrado pela nuvem - Código: 1", 0}),
    [](const auto& info) { return std::string(info.param.nome); });

// A registration the site changes while the cloud holds its answer: the cloud has the row, so
// the row keeps the identifier the cloud gave it and is not registered a second time.
struct RegistroMudado {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // characters that GoogleTest accepts there.
    const char* nome;
    Registro registro;
    const char* mudanca;  // the till's change, made while the reply is held
    const char* estado;   // the stored identifier and the changed value
    // Compared after the first pass and again after the second, so the second pass must leave the
    // row as it was.
    const char* esperado;
};

class RegistrationChangedOnItsWay : public RegistroTest,
                                    public ::testing::WithParamInterface<RegistroMudado> {};

TEST_P(RegistrationChangedOnItsWay, KeepsTheCloudsIdentifierAndIsNotRegisteredAgain) {
    const RegistroMudado& c = GetParam();
    const bool ehEcf = c.registro == Registro::Ecf;
    // The device starts with flag 'S', so the 'N' seen later can only come from the change made
    // while the reply is held.
    ecf(1, "null");
    equipamento(1, "0", "'S'");
    standin_.routine("ECF", "INCLUIR", registra("ECF_CD_REFERENCIA", "ECF_CD_ECF", 100));
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT_EQUIPAMENTO",
                     registra("SAE_CD_REFERENCIA", "sae_cd_sat_equipamento", 700));
    // Lets the change happen once. The hook sees the replies of other routes too, hence the path
    // test beside it.
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (mudou || r.path != (ehEcf ? kRotaEcf : kRotaIncluirSat)) return;
        mudou = true;
        // A connection of its own makes the update in a separate session, as a till would, while
        // the step is still waiting for its reply.
        db::Connection outra(params_);
        outra.exec(c.mudanca);
    });
    const auto rodar = [&] { ehEcf ? IncluirEcf(h_.dmp)() : enviarEquipamentos(); };

    rodar();
    // For the device, one pass does it all: it is sent with 0, the till writes 'SAT novo' and 'N',
    // the reply brings 701, and the change part then sends the new text with 701 and sets the flag
    // back to 'S'. The result is "701:S:SAT novo".
    EXPECT_EQ(valor(c.estado), c.esperado);
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    rodar();

    // One request over two passes. Had the identifier been dropped because the row had changed,
    // the second pass would have registered the row again.
    EXPECT_EQ(standin_.count("POST", ehEcf ? kRotaEcf : kRotaIncluirSat), 1u);
    EXPECT_EQ(valor(c.estado), c.esperado);
    if (!ehEcf) {
        // The device's change, flagged by the till, went up as a change with its identifier.
        const auto alterados = recebidos(kRotaAlterarSat);
        // Stops the test here when the list has another size, since the next lines index it.
        ASSERT_EQ(alterados.size(), 1u);
        EXPECT_EQ(alterados[0].find("SAE_DS_SAT_EQUIPAMENTO")->text(), "SAT novo");
        EXPECT_EQ(alterados[0].find("SAE_CD_SAT_EQUIPAMENTO")->raw(), "701");
    }
}

// The device's change sets the flag to 'N' itself, because that flag is what marks a device for
// the change upload. The issuer's change touches its series alone.
INSTANTIATE_TEST_SUITE_P(
    Registros, RegistrationChangedOnItsWay,
    ::testing::Values(
        RegistroMudado{"Ecf", Registro::Ecf, "update ecf set ecfserie = 'S9' where idecf = 1",
                       "select idt || ':' || ecfserie from ecf", "101:S9"},
        RegistroMudado{"Sat", Registro::Sat,
                       "update sat_equipamento set sae_ds_sat_equipamento = 'SAT novo',"
                       " sae_fl_integracaoweb = 'N' where sae_cd_sat_equipamento = 1",
                       "select sae_cd_idt || ':' || sae_fl_integracaoweb || ':' ||"
                       " sae_ds_sat_equipamento from sat_equipamento",
                       "701:S:SAT novo"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The confirmation by key goes through the registration's own mark: it stores the identifier of
// a device still to register, and nothing for a registered or an unknown one.
TEST_F(RegistroTest, ConfirmingADeviceStoresItsIdentifierOnlyWhileItIsStillToRegister) {
    equipamento(1, "null", "'S'");
    equipamento(2, "705", "'S'");
    // The identifier is cast to text so that coalesce can put '-' in place of a null; a device
    // still to register then shows as "1:-" instead of dropping out of the list.
    const std::string idts =
        "select string_agg(sae_cd_sat_equipamento || ':' || coalesce(sae_cd_idt::text, '-'), ','"
        " order by sae_cd_sat_equipamento) from sat_equipamento";

    // Device 1 has no identifier, so it takes 701. The later calls must change nothing: device 1
    // now holds 701, device 2 already holds 705, and no row has key 9.
    ConfirmaSatEquipamento(h_.dmp, 1, 701);
    EXPECT_EQ(valor(idts), "1:701,2:705");
    ConfirmaSatEquipamento(h_.dmp, 1, 702);
    ConfirmaSatEquipamento(h_.dmp, 2, 709);
    ConfirmaSatEquipamento(h_.dmp, 9, 709);
    EXPECT_EQ(valor(idts), "1:701,2:705");
    // Confirming a device is purely local work and sends no registration to the cloud.
    EXPECT_EQ(standin_.count("POST", "TALVERY_PDV/INCLUIR_SAT_EQUIPAMENTO"), 0u);
}

// Identifier and flag are independent, and the four rows cover their combinations. Devices 1 and 2
// are registered as 701 and 702; devices 1 and 3, flagged 'N', go up as changes; device 4 is sent
// on neither route.
TEST_F(RegistroTest, ADeviceRegisteredInTheStepIsSentAsAChangeWithItsNewIdentifier) {
    equipamento(1, "0", "'N'");     // new and changed
    equipamento(2, "null", "'S'");  // new
    equipamento(3, "703", "'N'");   // registered, changed
    equipamento(4, "704", "'S'");   // registered, unchanged
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT_EQUIPAMENTO",
                     registra("SAE_CD_REFERENCIA", "sae_cd_sat_equipamento", 700));

    enviarEquipamentos();

    std::set<std::string> registrados;
    for (const auto& c : recebidos(kRotaIncluirSat)) {
        registrados.insert(c.find("SAE_CD_REFERENCIA")->raw());
        // The registration packet must leave this member out, as the device has no cloud
        // identifier yet. The change packet carries it as its last member.
        EXPECT_EQ(c.find("SAE_CD_SAT_EQUIPAMENTO"), nullptr);
    }
    EXPECT_EQ(registrados, (std::set<std::string>{"1", "2"}));
    std::set<std::string> alterados;
    // Whole bodies are compared as text, so the order of the members is part of what is checked.
    // Device 1 must carry 701, the number it received earlier in the same pass.
    for (const auto& r : standin_.received("POST", kRotaAlterarSat)) alterados.insert(r.body);
    EXPECT_EQ(alterados,
              (std::set<std::string>{
                  R"({"SAE_CD_REFERENCIA":1,"SAE_DS_SAT_EQUIPAMENTO":"SAT 1",)"
                  R"("SAE_TX_CHAVE_AC":"ac-1-segredo","SAE_TX_CODIGO_ATIVACAO":"ativa-1-segredo",)"
                  R"("SAE_DS_TCP_IP":"10.0.0.1","SAE_DS_PORTA_TCP":"9000",)"
                  R"("SAE_DS_MFE_CHAVE_REQUISICAO":"req-1-segredo",)"
                  R"("SAE_DS_MFE_CHAVE_ACESSO_VALIDADOR":"val-1-segredo",)"
                  R"("SAE_CD_SAT_EQUIPAMENTO":701})",
                  R"({"SAE_CD_REFERENCIA":3,"SAE_DS_SAT_EQUIPAMENTO":"SAT 3",)"
                  R"("SAE_TX_CHAVE_AC":"ac-3-segredo","SAE_TX_CODIGO_ATIVACAO":"ativa-3-segredo",)"
                  R"("SAE_DS_TCP_IP":"10.0.0.3","SAE_DS_PORTA_TCP":"9000",)"
                  R"("SAE_DS_MFE_CHAVE_REQUISICAO":"req-3-segredo",)"
                  R"("SAE_DS_MFE_CHAVE_ACESSO_VALIDADOR":"val-3-segredo",)"
                  R"("SAE_CD_SAT_EQUIPAMENTO":703})"}));
    // Every flag ends as 'S': devices 1 and 3 through their change upload, devices 2 and 4 because
    // they had it from the start.
    EXPECT_EQ(valor("select string_agg(sae_cd_sat_equipamento || ':' || sae_cd_idt || ':' ||"
                    " sae_fl_integracaoweb, ',' order by sae_cd_sat_equipamento)"
                    " from sat_equipamento"),
              "1:701:S,2:702:S,3:703:S,4:704:S");
    // Every registration went up before the first change.
    const auto todos = standin_.received();
    // Keeps the order of arrival and leaves out other routes. The order matters because a change
    // sent before its registration would have no identifier to carry.
    std::vector<std::string> rotas;
    for (const auto& r : todos) {
        if (r.path == kRotaIncluirSat || r.path == kRotaAlterarSat) rotas.push_back(r.path);
    }
    EXPECT_EQ(rotas, (std::vector<std::string>{
                         std::string(kRotaIncluirSat), std::string(kRotaIncluirSat),
                         std::string(kRotaAlterarSat), std::string(kRotaAlterarSat)}));
}

// A till goes up when its flag is set and its device row exists with a cloud identifier. Each of
// the other four rows breaks one of these conditions.
TEST_F(RegistroTest, OnlyChangedTillsWhoseDeviceIsRegisteredGoUpAndAreCleared) {
    equipamento(1, "701", "'S'");
    equipamento(2, "0", "'S'");
    pdv("01", 31, "1", "true");     // goes
    pdv("02", 32, "99", "true");    // its device row is missing
    pdv("03", 33, "1", "false");    // unchanged
    pdv("04", 34, "2", "true");     // its device has no cloud identifier yet
    pdv("05", 35, "null", "true");  // no device

    EnviarPdvCodigoSatEquipamento(h_.dmp)();

    const auto corpos = standin_.received("POST", kRotaPdvSat);
    ASSERT_EQ(corpos.size(), 1u);
    // The packet carries the cloud's identifier of the device, 701, and not the local key 1 that
    // the till row holds.
    EXPECT_EQ(corpos[0].body, R"({"PDV_CD_PDV":31,"PDV_CD_SAT_EQUIPAMENTO":701})");
    // The flag is cleared for the till that was sent and for no other, so tills 02, 04 and 05 can
    // still go up once their device is known.
    EXPECT_EQ(valor("select string_agg(codpdv || ':' || pdv_bl_alterado, ',' order by codpdv)"
                    " from pdv"),
              "01:false,02:true,03:false,04:true,05:true");
    EXPECT_EQ(contaLog("Enviar Código Sat Equipamento"), 1u);
}

// The packet takes the device's identifier through a join: a device registered anew while the
// till's packet is on its way leaves the till flagged, and the next pass sends the new one, once.
TEST_F(RegistroTest, ATillWhoseDeviceIsRegisteredAnewOnItsWayGoesUpNextWithTheNewIdentifier) {
    // The change touches the device row and not the till's. Checking the till row alone would miss
    // it and clear the flag with 77 sent, leaving the cloud with the old identifier.
    equipamento(7, "77", "'S'");
    pdv("01", 31, "7", "true");
    bool mudou = false;
    standin_.beforeReply([&](const standin::ReceivedRequest&, const Reply&) {
        if (mudou) return;
        mudou = true;
        db::Connection outra(params_);
        outra.exec("update sat_equipamento set sae_cd_idt = 78 where sae_cd_sat_equipamento = 7");
    });

    EnviarPdvCodigoSatEquipamento(h_.dmp)();
    EXPECT_EQ(valor("select pdv_bl_alterado::text from pdv"), "true");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);
    // This pass sends 78 and clears the flag; the one after it finds nothing to send, which keeps
    // the total at two packets.
    EnviarPdvCodigoSatEquipamento(h_.dmp)();
    EnviarPdvCodigoSatEquipamento(h_.dmp)();

    const auto corpos = standin_.received("POST", kRotaPdvSat);
    ASSERT_EQ(corpos.size(), 2u);
    EXPECT_EQ(corpos[0].body, R"({"PDV_CD_PDV":31,"PDV_CD_SAT_EQUIPAMENTO":77})");
    EXPECT_EQ(corpos[1].body, R"({"PDV_CD_PDV":31,"PDV_CD_SAT_EQUIPAMENTO":78})");
    EXPECT_EQ(valor("select pdv_bl_alterado::text from pdv"), "false");
}

// The change uploads: the row the cloud refuses waits alone, reported once, and the other goes.
struct RecusaAlteracao {
    // One change upload and the row it must leave pending. The same data serves every case: two
    // registered devices flagged 'N' and two flagged tills, each naming one of the devices.
    const char* nome;
    const char* rotaFuncao;
    // Looked up as plain text in the body, so its delimiters matter: the quotes in "SAT 1" and the
    // closing brace in :701} keep it from matching part of a longer value.
    const char* recusado;  // a text only the refused row's packet holds
    // A plain function pointer, so a case can name a function directly or give a lambda without
    // captures.
    void (*rodar)(service::Tdmp&);
    const char* estado;
    const char* esperado;
};

class ChangeRefused : public RegistroTest, public ::testing::WithParamInterface<RecusaAlteracao> {};

TEST_P(ChangeRefused, WaitsAloneWhileTheOtherGoes) {
    const RecusaAlteracao& c = GetParam();
    equipamento(1, "701", "'N'");
    equipamento(2, "702", "'N'");
    pdv("01", 31, "1", "true");
    pdv("02", 32, "2", "true");
    standin_.routine("TALVERY_PDV", c.rotaFuncao,
                     [recusado = std::string(c.recusado)](const standin::ReceivedRequest& r) {
                         return r.body.find(recusado) != std::string::npos ? kRecusa : kAceite;
                     });

    EXPECT_NO_THROW(c.rodar(h_.dmp));
    EXPECT_NO_THROW(c.rodar(h_.dmp));

    EXPECT_FALSE(h_.endedWith.has_value());
    EXPECT_EQ(valor(c.estado), c.esperado);
    // Two packets in the first pass and one in the second, when just the refused row is still
    // flagged.
    EXPECT_EQ(standin_.count("POST", std::string("TALVERY_PDV/") + c.rotaFuncao), 3u);
    // The second refusal of the same row adds neither a log line nor an error report.
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
}

// The expected states are read in key order: the first row keeps its pending flag, 'N' or true,
// and the second is cleared to 'S' or false.
INSTANTIATE_TEST_SUITE_P(
    Alteracoes, ChangeRefused,
    ::testing::Values(RecusaAlteracao{"Dispositivo", "ALTERAR_SAT_EQUIPAMENTO", "\"SAT 1\"",
                                      EnviarEquipamentoSatAlteracao,
                                      "select string_agg(sae_fl_integracaoweb, ',' order by"
                                      " sae_cd_sat_equipamento) from sat_equipamento",
                                      "N,S"},
                      RecusaAlteracao{
                          "Terminal", "ALTERAR_PDV_COM_SAT_EQUIPAMENTO", ":701}",
                          [](service::Tdmp& dmp) { EnviarPdvCodigoSatEquipamento(dmp)(); },
                          "select string_agg(pdv_bl_alterado::text, ',' order by codpdv) from pdv",
                          "true,false"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The credentials the fixture stores end in "-segredo", so a single search finds any of them,
// whichever packet or reply it came from.
TEST_F(RegistroTest, NoDeviceCredentialReachesTheLogInPacketsOrReplies) {
    equipamento(1, "0", "'N'");
    equipamento(2, "0", "'N'");
    // The cloud echoes the device, its members in any letter case.
    const auto eco = [](int base) {
        // The base is copied because the returned handler outlives the call to eco. The reply
        // repeats the four credentials under names in mixed letter case, so masking that matched
        // the exact upper-case names would let some of them through.
        return [base](const standin::ReceivedRequest& r) {
            const auto p = json::parse(r.body);
            const std::string ref = p.find("SAE_CD_REFERENCIA")->raw();
            return Reply::json(
                R"({"RET":0,"OBJ":{"sae_cd_sat_equipamento":)" +
                std::to_string(base + std::stoi(ref)) + R"(,"sae_tx_chave_ac":")" +
                p.find("SAE_TX_CHAVE_AC")->text() + R"(","Sae_Tx_Codigo_Ativacao":")" +
                p.find("SAE_TX_CODIGO_ATIVACAO")->text() + R"(","SAE_DS_MFE_CHAVE_REQUISICAO":")" +
                p.find("SAE_DS_MFE_CHAVE_REQUISICAO")->text() +
                R"(","sae_ds_MFE_chave_acesso_VALIDADOR":")" +
                p.find("SAE_DS_MFE_CHAVE_ACESSO_VALIDADOR")->text() + R"("}})");
        };
    };
    // Registration answers 701 and 702. The change route echoes with base 0, so its replies carry
    // credentials as well.
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT_EQUIPAMENTO", eco(700));
    standin_.routine("TALVERY_PDV", "ALTERAR_SAT_EQUIPAMENTO", eco(0));

    enviarEquipamentos();

    // Both devices are flagged 'N', so each passes through both routes, and packets and replies of
    // both kinds have had their chance to reach the log.
    EXPECT_EQ(standin_.count("POST", kRotaAlterarSat), 2u);
    EXPECT_EQ(contaLog("INCLUIR_SAT_EQUIPAMENTO"), 2u);
    const std::string log = h_.logText();
    // Proves that packets are written to the log at all; without it, the absence of credentials
    // could simply mean that nothing was logged.
    EXPECT_NE(log.find("SAE_DS_TCP_IP"), std::string::npos) << log;
    EXPECT_EQ(log.find("-segredo"), std::string::npos) << log;
}

TEST_F(RegistroTest, ThePrinterAndPriceUploadRunsItsPartsInOrderAfterTheirLines) {
    // The real parts are replaced by recorders, so this checks the order of the calls and their
    // log lines without sending anything.
    testing::RecordingSteps fake;
    // Each part records the log line written just before it ran.
    const std::pair<const char*, Step Steps::*> partes[] = {
        {"IncluirEcf", &Steps::IncluirEcf},
        {"EnviarTrocaDePrecos", &Steps::EnviarTrocaDePrecos},
        {"InlcuirAlteraPreco", &Steps::InlcuirAlteraPreco}};
    for (const auto& [nome, membro] : partes) {
        // Each recorder keeps its own copy of the name, since it runs after the loop has ended. It
        // refers to fake, which must outlive the run below.
        fake.steps.*membro = [this, &fake, nome = std::string(nome)] {
            // Reads the newest log message, so a part that ran before its line was written would
            // be recorded with the line of the part before it. The log must already hold a message
            // when a part runs.
            fake.calls.push_back(mensagens().back() + " > " + nome);
        };
    }

    IncluirRegistrosWeb(h_.dmp, fake.steps)();

    // One comparison covers the order of the parts, the line before each of them, and that each
    // ran exactly once.
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"ECF > IncluirEcf",
                                        "Alteração de Preco - Enviar > EnviarTrocaDePrecos",
                                        "Alteração de Preco > InlcuirAlteraPreco"}));
}

}  // namespace
}  // namespace talvery::sync::test
