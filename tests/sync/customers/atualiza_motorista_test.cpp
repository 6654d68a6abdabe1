// The driver upload against PostgreSQL and the stand-in: only drivers the cloud numbered go up,
// with their customer's vehicles and their fingerprints; a driver is marked sent only once the
// cloud accepted it and its reply is stored, and no password or fingerprint reaches the log.
#include "sync/customers/atualiza_motorista.hpp"

#include <gtest/gtest.h>

#include <string>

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
    return [](const standin::ReceivedRequest& r) {
        const json::Value p = json::parse(r.body);
        const json::Value* id = p.find("CLM_CD_CLIENTE_MOTORISTA");
        if (id != nullptr && id->asInt64() == 501) return Reply::json(kRespostaCompleta);
        return Reply::json(R"({"RET":0,"VEICULO":[],"VEICULO_MOTORISTA":[]})");
    };
}

constexpr const char* kVeiculos =
    "select string_agg(coalesce(clv_cd_cliente_veiculo::text, '-') || '|' || agregado, ';' "
    "order by clv_cd_cliente_veiculo nulls first) from agregado where codcf = '00070'";
constexpr const char* kVinculos =
    "select string_agg(cvm_cd_cliente_veiculo_motorist || '|' || cvm_cd_cliente_veiculo || '|' "
    "|| cvm_ds_placa || '|' || cvm_ds_cliente_referencia, ';') from cliente_veiculo_motorista";
constexpr const char* kEnviados =
    "select string_agg(coalesce(idt::text, '-') || clm_ds_integracaoweb, ';' order by idt "
    "nulls first) from cliente_motorista";

class DriverUpload : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        conn_.exec("insert into clientes (cli_cod_a, idt) values ('00070', 70), ('00071', 71)");
        conn_.exec(
            "insert into cliente_motorista (idt, nome, cpf, codigo_cliente, clm_ds_senha, "
            "clm_ds_integracaoweb) values (501, 'Ana', '12345678901', '00070', 'segredo1', 'N'), "
            "(502, 'Bia', '98765432100', '00071', 'segredo2', 'N'), "
            "(0, 'Zero', '1', '00070', 'x', 'N'), (null, 'Nulo', '2', '00070', 'y', 'N')");
        conn_.exec(
            "insert into agregado (codcf, agregado, senha) values ('00070', 'ABC1D23', "
            "'senhaveic')");
        conn_.exec(
            "insert into biometria (bio_cd_biometria, bio_ds_digital, bio_cd_dedo, bio_cd_tipo, "
            "bio_cd_registro) values (900, 'DIGITALSECRETA', 1, 1, 501)");
    }

    // The packet sent for driver `idt`.
    json::Value pacoteDe(int idt) const {
        for (const auto& r : standin_.received("POST", kFuncao)) {
            json::Value p = json::parse(r.body);
            const json::Value* id = p.find("CLM_CD_CLIENTE_MOTORISTA");
            if (id != nullptr && id->asInt64() == idt) return p;
        }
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
    EXPECT_EQ(bia.find("VEICULOS"), nullptr);
    EXPECT_EQ(bia.find("BIOMETRIAS"), nullptr);
    // The site-made copy of the plate gave way to the cloud's.
    EXPECT_EQ(valor(kVeiculos), "800|ABC1D23") << h_.logText();
    EXPECT_EQ(valor(kVinculos), "850|800|ABC1D23|00070");
    EXPECT_EQ(valor(kEnviados), "-N;0N;501S;502S");
    const std::string log = h_.logText();
    for (const char* segredo : {"segredo1", "senhaveic", "DIGITALSECRETA", "senhanuvem"}) {
        EXPECT_EQ(log.find(segredo), std::string::npos) << segredo;
    }
}

TEST_F(DriverUpload, AVehicleStoredUnderItsCloudKeyIsUpdatedNotDoubled) {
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
    EXPECT_EQ(valor("select count(*) from cliente_veiculo_motorista"), "1");
    EXPECT_EQ(valor(kEnviados), "-N;0N;501S;502S");
}

struct CasoFalha {
    const char* nome;
    Reply resposta;
};

class DriverUploadFailure : public DriverUpload, public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(DriverUploadFailure, LeavesThePendingDriverAndTheSiteVehicleUntilARetry) {
    standin_.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", GetParam().resposta);

    // A transport error or a broken reply stops the step and reaches the cycle's handler.
    EXPECT_NO_FATAL_FAILURE(interrompido(AtualizaMotorista(h_.dmp)));

    EXPECT_EQ(valor(kEnviados), "-N;0N;501N;502N") << h_.logText();
    EXPECT_EQ(valor(kVeiculos), "-|ABC1D23");
    EXPECT_EQ(valor(kVinculos), "<null>");

    standin_.routine("TALVERY_PDV", "ATUALIZA_CPF_MOTORISTA", respostaCompleta());
    AtualizaMotorista(h_.dmp)();

    EXPECT_EQ(valor(kEnviados), "-N;0N;501S;502S") << h_.logText();
    EXPECT_EQ(valor(kVeiculos), "800|ABC1D23");
}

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
