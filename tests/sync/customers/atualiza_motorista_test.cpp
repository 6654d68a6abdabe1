// The driver upload against PostgreSQL and the stand-in: only drivers the cloud numbered go up,
// with their customer's vehicles and their fingerprints; a driver is marked sent only once the
// cloud accepted it and its reply is stored, and no password or fingerprint reaches the log.
#include "sync/customers/atualiza_motorista.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using standin::Fault;
using standin::Reply;

constexpr const char* kFuncao = "TALVERY_PDV/ATUALIZA_CPF_MOTORISTA";

// The cloud's copy of the site-made vehicle and its link to the driver.
const std::string kRespostaCompleta =
    R"({"RET":0,"VEICULO":[{"OBJ":{"clv_cd_cliente_veiculo":800,"clv_ds_placa":"abc1d23",)"
    R"("clv_ds_senha":"senhanuvem"}}],"VEICULO_MOTORISTA":[{"OBJ":[)"
    R"({"cvm_cd_cliente_veiculo_motorist":850,"cvm_cd_cliente_veiculo":800,)"
    R"("cvm_cd_cliente_motorista":501}]}]})";

// Driver 501's reply is the one above; every other driver's carries empty lists.
standin::Handler respostaCompleta() {
    // The id in the parsed body picks the reply, so the tests do not depend on the order in which
    // the drivers go up. Both lists are present even when empty, because a reply without VEICULO
    // counts as a failure (see the SemVeiculo case).
    return [](const standin::ReceivedRequest& r) {
        const json::Value p = json::parse(r.body);
        const json::Value* id = p.find("CLM_CD_CLIENTE_MOTORISTA");
        if (id != nullptr && id->asInt64() == 501) return Reply::json(kRespostaCompleta);
        return Reply::json(R"({"RET":0,"VEICULO":[],"VEICULO_MOTORISTA":[]})");
    };
}

// Folds customer 00070's vehicles into one string, so one comparison checks keys, plates and count
// together. A vehicle without a cloud key shows as "-" and sorts first: the site-made row gives
// "-|ABC1D23", the one stored from the reply "800|ABC1D23".
constexpr const char* kVeiculos =
    "select string_agg(coalesce(clv_cd_cliente_veiculo::text, '-') || '|' || agregado, ';' "
    "order by clv_cd_cliente_veiculo nulls first) from agregado where codcf = '00070'";
// With no link rows string_agg gives null, which the tests read as "<null>".
constexpr const char* kVinculos =
    "select string_agg(cvm_cd_cliente_veiculo_motorist || '|' || cvm_cd_cliente_veiculo || '|' "
    "|| cvm_ds_placa || '|' || cvm_ds_cliente_referencia, ';') from cliente_veiculo_motorista";
// One entry for each driver, its cloud id followed by its sent flag. The seeded rows start as
// "-N;0N;501N;502N", so the expected strings also prove that the two drivers without a usable
// number were left alone.
constexpr const char* kEnviados =
    "select string_agg(coalesce(idt::text, '-') || clm_ds_integracaoweb, ';' order by idt "
    "nulls first) from cliente_motorista";

// Seeds driver 501 with a vehicle and a fingerprint, driver 502 with neither, and two drivers
// whose cloud number is 0 or null. A test adds just the rows it needs beyond these, sets the
// cloud's reply and runs the step.
class DriverUpload : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec("insert into clientes (cli_cod_a, idt) values ('00070', 70), ('00071', 71)");
        // Zero and Nulo share customer 00070 with Ana, so a step that chose drivers by customer
        // instead of by cloud number would send them too. The passwords are distinct words that
        // can be searched for in the log.
        conn_.exec(
            "insert into cliente_motorista (idt, nome, cpf, codigo_cliente, clm_ds_senha, "
            "clm_ds_integracaoweb) values (501, 'Ana', '12345678901', '00070', 'segredo1', 'N'), "
            "(502, 'Bia', '98765432100', '00071', 'segredo2', 'N'), "
            "(0, 'Zero', '1', '00070', 'x', 'N'), (null, 'Nulo', '2', '00070', 'y', 'N')");
        // No cloud key is given, which makes this a vehicle created at the site. Its plate is in
        // capitals while the reply says "abc1d23", so recognising it as the same vehicle must not
        // depend on case.
        conn_.exec(
            "insert into agregado (codcf, agregado, senha) values ('00070', 'ABC1D23', "
            "'senhaveic')");
        // The fingerprint is tied to the driver by the cloud number 501, held in bio_cd_registro.
        conn_.exec(
            "insert into biometria (bio_cd_biometria, bio_ds_digital, bio_cd_dedo, bio_cd_tipo, "
            "bio_cd_registro) values (900, 'DIGITALSECRETA', 1, 1, 501)");
    }

    // The packet sent for driver `idt`.
    json::Value pacoteDe(int idt) const {
        // Returns the first packet recorded for the driver; later ones for the same driver are not
        // looked at.
        for (const auto& r : standin_.received("POST", kFuncao)) {
            json::Value p = json::parse(r.body);
            const json::Value* id = p.find("CLM_CD_CLIENTE_MOTORISTA");
            if (id != nullptr && id->asInt64() == idt) return p;
        }
        // Reached when the driver was not sent. Callers assert isObject() before they use what
        // find() returns, so a missing packet fails there.
        return json::Value();
    }
};

TEST_F(DriverUpload, SendsNumberedDriversAndStoresTheCloudsVehicle) {
    standin_.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", respostaCompleta());

    AtualizaMotorista(h_.dmp)();

    EXPECT_EQ(standin_.count("POST", kFuncao), 2u);
    const json::Value ana = pacoteDe(501);
    ASSERT_TRUE(ana.isObject());
    EXPECT_EQ(ana.find("VEICULOS")->size(), 1u);
    EXPECT_EQ(ana.find("BIOMETRIAS")->size(), 1u);
    const json::Value bia = pacoteDe(502);
    ASSERT_TRUE(bia.isObject());
    // With nothing to list, the member is left out of the packet altogether instead of being sent
    // as an empty array.
    EXPECT_EQ(bia.find("VEICULOS"), nullptr);
    EXPECT_EQ(bia.find("BIOMETRIAS"), nullptr);
    // The site-made copy of the plate gave way to the cloud's.
    EXPECT_EQ(valor(kVeiculos), "800|ABC1D23") << h_.logText();
    EXPECT_EQ(valor(kVinculos), "850|800|ABC1D23|00070");
    EXPECT_EQ(valor(kEnviados), "-N;0N;501S;502S");
    const std::string log = h_.logText();
    // The first three words come from the site's rows and go up in the packet; "senhanuvem" comes
    // down in the reply, so the logging of both directions is covered.
    for (const char* segredo : {"segredo1", "senhaveic", "DIGITALSECRETA", "senhanuvem"}) {
        EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
    }
}

TEST_F(DriverUpload, AVehicleStoredUnderItsCloudKeyIsUpdatedNotDoubled) {
    // Customer 00070 now has two rows, "-|ABC1D23" and "800|OLD1234". Ending with just
    // "800|ABC1D23" takes both an update of the row found by its key and the removal of the one
    // without a key.
    conn_.exec(
        "insert into agregado (clv_cd_cliente_veiculo, codcf, agregado) values (800, '00070', "
        "'OLD1234')");
    conn_.exec(
        "insert into cliente_veiculo_motorista (cvm_cd_cliente_veiculo_motorist, "
        "cvm_cd_cliente_veiculo, cvm_ds_placa, cvm_ds_cliente_referencia, "
        "cvm_cd_cliente_motorista) values (850, 800, 'OLD1234', '00070', 501)");
    standin_.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", respostaCompleta());

    AtualizaMotorista(h_.dmp)();

    EXPECT_EQ(valor(kVeiculos), "800|ABC1D23") << h_.logText();
    // Link 850 was there before the reply named it again, so it must be updated in place.
    EXPECT_EQ(valor("select count(*) from cliente_veiculo_motorista"), "1");
    EXPECT_EQ(valor(kEnviados), "-N;0N;501S;502S");
}

// A member of driver 502's packet that is not its own row's (its customer's number, joined; a
// vehicle of its customer or one of its fingerprints, read with it) changed while the packet is
// on its way: the driver stays pending and the next pass sends the new value, once.
struct CasoMembro {
    // Becomes part of the test's name, so it may hold just letters, digits and underscores, as
    // GoogleTest requires.
    const char* nome;
    // SQL run while driver 502's first packet is waiting for its reply.
    const char* mudanca;
    const char* lista;  // the packet's list holding the member; none for the row's own
    const char* membro;
    // Written as text even for numbers, since valorDe() compares the member's text: 71 is "71".
    const char* antes;
    const char* depois;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name;
// without it the struct would appear as raw bytes in a failure.
void PrintTo(const CasoMembro& c, std::ostream* os) { *os << c.nome; }

class DriverMemberChanged : public DriverUpload, public ::testing::WithParamInterface<CasoMembro> {
  protected:
    // Reads the member from the packet itself when the case names no list, otherwise from the
    // first entry of that list. One entry is enough, as the test gives driver 502 a single vehicle
    // and a single fingerprint. A missing member gives "<ausente>", which fails the comparison
    // instead of dereferencing null.
    static std::string valorDe(const json::Value& pacote, const CasoMembro& c) {
        const json::Value* v = &pacote;
        if (c.lista != nullptr) {
            v = pacote.find(c.lista);
            if (v == nullptr || v->size() == 0) return "<ausente>";
            v = &v->at(0);
        }
        v = v->find(c.membro);
        return v ? v->text() : std::string("<ausente>");
    }
};

TEST_P(DriverMemberChanged, KeepsTheDriverPendingAndTheNextPassSendsTheNewValueOnce) {
    const CasoMembro& c = GetParam();
    // Driver 502 has no vehicle or fingerprint in the shared rows, so both are added for the cases
    // that change them.
    conn_.exec(
        "insert into agregado (codcf, agregado, senha) values ('00071', 'QQQ1A11', 'v2');"
        "insert into biometria (bio_cd_biometria, bio_ds_digital, bio_cd_dedo, bio_cd_tipo, "
        "bio_cd_registro) values (901, 'DIGITAL2', 2, 1, 502)");
    standin_.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", respostaCompleta());
    bool mudou = false;
    // Runs between the packet's arrival and its reply. The flag limits the change to 502's first
    // packet, and the comma after 502 in the search keeps a longer number such as 5021 from
    // matching.
    standin_.beforeReply([&](const standin::ReceivedRequest& r, const Reply&) {
        if (mudou || r.path != kFuncao ||
            r.body.find(R"("CLM_CD_CLIENTE_MOTORISTA":502,)") == std::string::npos) {
            return;
        }
        mudou = true;
        // A connection of its own makes the change outside any transaction the step may have open.
        db::Connection outra(params_);
        outra.exec(c.mudanca);
    });

    AtualizaMotorista(h_.dmp)();
    // The cloud accepted 502 with RET 0, yet it stays "N", because what was sent no longer matches
    // the site.
    EXPECT_EQ(valor(kEnviados), "-N;0N;501S;502N");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente: "), 1u);

    AtualizaMotorista(h_.dmp)();
    // This third pass must send nothing for 502: the two packets counted below belong to the first
    // and second passes.
    AtualizaMotorista(h_.dmp)();

    std::vector<json::Value> pacotes;
    for (const auto& r : standin_.received("POST", kFuncao)) {
        if (r.body.find(R"("CLM_CD_CLIENTE_MOTORISTA":502,)") != std::string::npos) {
            pacotes.push_back(json::parse(r.body));
        }
    }
    ASSERT_EQ(pacotes.size(), 2u);
    EXPECT_EQ(valorDe(pacotes[0], c), c.antes);
    EXPECT_EQ(valorDe(pacotes[1], c), c.depois);
    EXPECT_EQ(valor(kEnviados), "-N;0N;501S;502S");
}

// The cases change clientes, agregado and biometria, and none touches the cliente_motorista row.
// Watching that row alone would therefore miss all three changes.
INSTANTIATE_TEST_SUITE_P(
    Membros, DriverMemberChanged,
    ::testing::Values(
        CasoMembro{"CustomersNumber", "update clientes set idt = 72 where cli_cod_a = '00071'",
                   nullptr, "CLM_CD_CLIENTE", "71", "72"},
        CasoMembro{"VehiclesPlate",
                   "update agregado set agregado = 'QQQ1A12' where codcf = '00071'", "VEICULOS",
                   "CLV_DS_PLACA", "QQQ1A11", "QQQ1A12"},
        CasoMembro{"Fingerprint",
                   "update biometria set bio_cd_dedo = 3 where bio_cd_biometria = 901",
                   "BIOMETRIAS", "BIO_CD_DEDO", "2", "3"}),
    [](const auto& info) { return std::string(info.param.nome); });

// The cloud refuses driver 501: it waits alone, logged and reported once, with the site's vehicle
// as it was, and driver 502 goes.
TEST_F(DriverUpload, ADriverTheCloudRefusesWaitsAloneWhileTheNextGoes) {
    standin_.routine(
        "TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", [](const standin::ReceivedRequest& r) {
            return Reply::json(r.body.find(R"("CLM_CD_CLIENTE_MOTORISTA":501,)") !=
                                       std::string::npos
                                   ? R"({"RET":1,"MEN":"cpf invalido"})"
                                   : R"({"RET":0,"VEICULO":[],"VEICULO_MOTORISTA":[]})");
        });

    AtualizaMotorista(h_.dmp)();
    // Driver 501 is still pending here, yet the log and report counts below stay at 1: a refusal
    // that repeats is not announced again.
    AtualizaMotorista(h_.dmp)();

    EXPECT_EQ(valor(kEnviados), "-N;0N;501N;502S");
    EXPECT_EQ(valor(kVeiculos), "-|ABC1D23");
    EXPECT_EQ(contaLog("Registro recusado pela nuvem, fica pendente: "), 1u);
    EXPECT_EQ(contaLog("Tabela: cliente_motorista chave: 501"), 1u);
    EXPECT_EQ(relatosDeErro(), 1u);
    // The refusal of one record is dealt with inside the step and does not end the program.
    EXPECT_FALSE(h_.endedWith);
}

struct CasoFalha {
    const char* nome;
    Reply resposta;
};

class DriverUploadFailure : public DriverUpload, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(DriverUploadFailure, LeavesThePendingDriverAndTheSiteVehicleUntilARetry) {
    // Unlike respostaCompleta(), this gives the same reply to whichever driver asks, so 502 stays
    // pending as well, whether the step stops at 501 or goes on.
    standin_.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", GetParam().resposta);

    // A transport error or a broken reply stops the step and reaches the cycle's handler.
    EXPECT_NO_FATAL_FAILURE(interrompido(AtualizaMotorista(h_.dmp)));

    EXPECT_EQ(valor(kEnviados), "-N;0N;501N;502N") << h_.logText();
    EXPECT_EQ(valor(kVeiculos), "-|ABC1D23");
    EXPECT_EQ(valor(kVinculos), "<null>");

    // The same database now meets a good reply, which shows that the failed attempt left nothing
    // behind that blocks the next one.
    standin_.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", respostaCompleta());
    AtualizaMotorista(h_.dmp)();

    EXPECT_EQ(valor(kEnviados), "-N;0N;501S;502S") << h_.logText();
    EXPECT_EQ(valor(kVeiculos), "800|ABC1D23");
}

// Erro500, ConexaoFechada and NaoJson start from the complete valid reply and spoil its delivery,
// so its content cannot be what fails. The other three arrive intact but say RET 1, lack the
// VEICULO list, or name a vehicle without its identifier.
INSTANTIATE_TEST_SUITE_P(
    Casos, DriverUploadFailure,
    ::testing::Values(CasoFalha{"Recusada", Reply::json(R"({"RET":1,"MEN":"recusado"})")},
                      CasoFalha{"Erro500", Reply::json(kRespostaCompleta, 500)},
                      CasoFalha{"ConexaoFechada",
                                Reply::json(kRespostaCompleta).failing(Fault::CloseWithoutReply)},
                      CasoFalha{"SemVeiculo", Reply::json(R"({"RET":0,"VEICULO_MOTORISTA":[]})")},
                      CasoFalha{"NaoJson", Reply::json(kRespostaCompleta).failing(Fault::NotJson)},
                      CasoFalha{
                          "VeiculoSemIdentificador",
                          Reply::json(R"({"RET":0,"VEICULO":[{"OBJ":{"clv_ds_placa":"ABC1D23"}}],)"
                                      R"("VEICULO_MOTORISTA":[]})")}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
