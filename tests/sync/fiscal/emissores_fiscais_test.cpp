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
    return [=](const standin::ReceivedRequest& r) {
        const auto pacote = json::parse(r.body);
        const int referencia = std::stoi(pacote.find(chave)->raw());
        return Reply::json(R"({"RET":0,"OBJ":{")" + membro + R"(":)" +
                           std::to_string(base + referencia) + "}}");
    };
}

class RegistroTest : public FiscalUploadTest {
  protected:
    void ecf(int chave, const std::string& idt) {
        conn_.exec(
            "insert into ecf (idecf, ecfordem, ecfserie, ecfmarca, ecfmodelo, idt) values (" +
            std::to_string(chave) + ", '00" + std::to_string(chave) + "', 'S" +
            std::to_string(chave) + "', 'MARCA', 'MODELO', " + idt + ")");
    }
    void enviarEquipamentos() { EnviarEquipamentoSat(h_.dmp, web_.JCDSSatEquipamento)(); }

    service::Tdm_web web_{&h_.dmp.JsonConnection1, [](const std::string&) {}};
};

TEST_F(RegistroTest, IssuersWithoutIdentifierAreRegisteredAndKeepTheCloudsIdentifier) {
    ecf(1, "null");
    ecf(2, "0");
    ecf(3, "55");
    standin_.routine("ECF", "INCLUIR", registra("ECF_CD_REFERENCIA", "ECF_CD_ECF", 100));

    IncluirEcf(h_.dmp)();

    std::set<std::string> corpos;
    for (const auto& r : standin_.received("POST", kRotaEcf)) corpos.insert(r.body);
    EXPECT_EQ(corpos, (std::set<std::string>{
                          R"({"ECF_CD_REFERENCIA":1,"ECF_DS_ORDEM":"001","ECF_DS_SERIE":"S1",)"
                          R"("ECF_DS_MARCA":"MARCA","ECF_DS_MODELO":"MODELO"})",
                          R"({"ECF_CD_REFERENCIA":2,"ECF_DS_ORDEM":"002","ECF_DS_SERIE":"S2",)"
                          R"("ECF_DS_MARCA":"MARCA","ECF_DS_MODELO":"MODELO"})"}));
    EXPECT_EQ(valor("select string_agg(idecf || ':' || idt || ':' || ecfserie, ',' order by idecf)"
                    " from ecf"),
              "1:101:S1,2:102:S2,3:55:S3");
    // Registered, they are offered no more.
    IncluirEcf(h_.dmp)();
    EXPECT_EQ(standin_.count("POST", kRotaEcf), 2u);
}

enum class Registro { Ecf, Sat };

struct RespostaRegistro {
    const char* nome;
    Registro registro;
    Reply resposta;
    bool fimProcesso;  // the client's error log ended it; otherwise the step raised
};

class RegistrationRefused : public RegistroTest,
                            public ::testing::WithParamInterface<RespostaRegistro> {};

TEST_P(RegistrationRefused, StoresNothingAndEndsTheStep) {
    ecf(1, "null");
    equipamento(1, "0", "'N'");
    const bool ehEcf = GetParam().registro == Registro::Ecf;
    standin_.routine(ehEcf ? "ECF" : "TALVERY_PDV", ehEcf ? "INCLUIR" : "INCLUIR_SAT_EQUIPAMENTO",
                     GetParam().resposta);
    const auto rodar = [&] { ehEcf ? IncluirEcf(h_.dmp)() : enviarEquipamentos(); };

    if (GetParam().fimProcesso) {
        EXPECT_THROW(rodar(), service::ProcessEnded);
        EXPECT_EQ(relatosDeErro(), 1u);
    } else {
        EXPECT_THROW(rodar(), std::exception);
        EXPECT_EQ(relatosDeErro(), 0u);
    }

    EXPECT_EQ(standin_.count("POST", ehEcf ? kRotaEcf : kRotaIncluirSat), 1u);
    EXPECT_EQ(valor("select idt from ecf"), "<null>");
    EXPECT_EQ(valor("select sae_cd_idt || sae_fl_integracaoweb from sat_equipamento"), "0N");
    EXPECT_EQ(standin_.count("POST", kRotaAlterarSat), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, RegistrationRefused,
    ::testing::Values(
        RespostaRegistro{"EcfRecusa", Registro::Ecf, kRecusa, true},
        RespostaRegistro{"EcfNaoJson", Registro::Ecf,
                         Reply::json(R"({"RET":0,"OBJ":{"ECF_CD_ECF":9}})").failing(Fault::NotJson),
                         false},
        RespostaRegistro{"EcfSemRegistro", Registro::Ecf, Reply::json(R"({"RET":0,"OBJ":{}})"),
                         false},
        RespostaRegistro{"EcfIdentificadorZero", Registro::Ecf,
                         Reply::json(R"({"RET":0,"OBJ":{"ECF_CD_ECF":0}})"), false},
        RespostaRegistro{"EcfRecusadaComIdentificador", Registro::Ecf,
                         Reply::json(R"({"RET":2,"OBJ":{"ECF_CD_ECF":9}})"), false},
        RespostaRegistro{"SatRecusa", Registro::Sat, kRecusa, true},
        RespostaRegistro{
            "SatNaoJson", Registro::Sat,
            Reply::json(R"({"RET":0,"OBJ":{"sae_cd_sat_equipamento":9}})").failing(Fault::NotJson),
            false},
        RespostaRegistro{"SatSemRegistro", Registro::Sat, Reply::json(R"({"RET":0,"OBJ":[]})"),
                         false},
        RespostaRegistro{"SatIdentificadorZero", Registro::Sat,
                         Reply::json(R"({"RET":0,"OBJ":{"sae_cd_sat_equipamento":0}})"), false}),
    [](const auto& info) { return std::string(info.param.nome); });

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
        EXPECT_EQ(c.find("SAE_CD_SAT_EQUIPAMENTO"), nullptr);
    }
    EXPECT_EQ(registrados, (std::set<std::string>{"1", "2"}));
    std::set<std::string> alterados;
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
    EXPECT_EQ(valor("select string_agg(sae_cd_sat_equipamento || ':' || sae_cd_idt || ':' ||"
                    " sae_fl_integracaoweb, ',' order by sae_cd_sat_equipamento)"
                    " from sat_equipamento"),
              "1:701:S,2:702:S,3:703:S,4:704:S");
    // Every registration went up before the first change.
    const auto todos = standin_.received();
    std::vector<std::string> rotas;
    for (const auto& r : todos) {
        if (r.path == kRotaIncluirSat || r.path == kRotaAlterarSat) rotas.push_back(r.path);
    }
    EXPECT_EQ(rotas, (std::vector<std::string>{
                         std::string(kRotaIncluirSat), std::string(kRotaIncluirSat),
                         std::string(kRotaAlterarSat), std::string(kRotaAlterarSat)}));
}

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
    EXPECT_EQ(corpos[0].body, R"({"PDV_CD_PDV":31,"PDV_CD_SAT_EQUIPAMENTO":701})");
    EXPECT_EQ(valor("select string_agg(codpdv || ':' || pdv_bl_alterado, ',' order by codpdv)"
                    " from pdv"),
              "01:false,02:true,03:false,04:true,05:true");
    EXPECT_EQ(contaLog("Enviar Código Sat Equipamento"), 1u);
}

TEST_F(RegistroTest, NoDeviceCredentialReachesTheLogInPacketsOrReplies) {
    equipamento(1, "0", "'N'");
    equipamento(2, "0", "'N'");
    // The cloud echoes the device, its members in any letter case.
    const auto eco = [](int base) {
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
    standin_.routine("TALVERY_PDV", "INCLUIR_SAT_EQUIPAMENTO", eco(700));
    standin_.routine("TALVERY_PDV", "ALTERAR_SAT_EQUIPAMENTO", eco(0));

    enviarEquipamentos();

    EXPECT_EQ(standin_.count("POST", kRotaAlterarSat), 2u);
    EXPECT_EQ(contaLog("INCLUIR_SAT_EQUIPAMENTO"), 2u);
    const std::string log = h_.logText();
    EXPECT_NE(log.find("SAE_DS_TCP_IP"), std::string::npos) << log;
    EXPECT_EQ(log.find("-segredo"), std::string::npos) << log;
}

TEST_F(RegistroTest, ThePrinterAndPriceUploadRunsItsPartsInOrderAfterTheirLines) {
    testing::RecordingSteps fake;
    // Each part records the log line written just before it ran.
    const std::pair<const char*, Step Steps::*> partes[] = {
        {"IncluirEcf", &Steps::IncluirEcf},
        {"EnviarTrocaDePrecos", &Steps::EnviarTrocaDePrecos},
        {"InlcuirAlteraPreco", &Steps::InlcuirAlteraPreco}};
    for (const auto& [nome, membro] : partes) {
        fake.steps.*membro = [this, &fake, nome = std::string(nome)] {
            fake.calls.push_back(mensagens().back() + " > " + nome);
        };
    }

    IncluirRegistrosWeb(h_.dmp, fake.steps)();

    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"ECF > IncluirEcf",
                                        "Alteração de Preco - Enviar > EnviarTrocaDePrecos",
                                        "Alteração de Preco > InlcuirAlteraPreco"}));
}

}  // namespace
}  // namespace talvery::sync::test
