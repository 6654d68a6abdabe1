// The device inventory against PostgreSQL and the stand-in: the hourly gate on an injected
// steady clock, this installation's row, the upload with its confirmation rules, and the public
// address taken only when the echo page gave one.
#include "sync/company/enviar_sistema_dispositivo.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "core/datetime.hpp"
#include "json/json.hpp"
#include "service/utils/machine_identity.hpp"
#include "service/version.hpp"
#include "standin/cloud_standin.hpp"
#include "standin/routines.hpp"
#include "sync/common/step_fixture.hpp"

namespace talvery::sync::test {
namespace {

using namespace std::chrono_literals;
using standin::Fault;
using standin::Reply;

constexpr const char* kRota = "TALVERY_PDV/REGISTRO_SISTEMA_DISPOSITIVO";
// 20/05/2024 10:11:12 on the local clock.
const double kAgora = encodeDateTime({2024, 5, 20, 10, 11, 12, 0});
constexpr const char* kEstado =
    "select string_agg(sid_ds_sistema || ':' || coalesce(sid_cd_sistema_dispositivo::text, '-') "
    "|| ':' || coalesce(sid_bl_integracao::text, '-'), ',' order by sid_cd_codigo) from "
    "sistema_dispositivo";

class SistemaDispositivo : public StepTest {
  protected:
    void SetUp() override {
        StepTest::SetUp();
        h_.dmp.ConectParams = params_;
        passo_ = EnviarSistemaDispositivo(
            h_.dmp, {[this] { return relogio_; }, [] { return kAgora; }, eco()});
    }
    std::string eco() const { return standin_.baseUrl() + std::string(standin::kRecursoEcoIp); }
    // The step run to its end; false when it (or the end of the process) stopped it.
    bool executou() {
        try {
            passo_();
        } catch (...) {
            return false;
        }
        return true;
    }
    std::size_t envios() const { return standin_.count("POST", kRota); }

    std::chrono::steady_clock::time_point relogio_{};
    Step passo_;
};

TEST_F(SistemaDispositivo, RunsOnceAnHourOnTheSteadyClock) {
    EXPECT_TRUE(executou());
    EXPECT_EQ(envios(), 1u);
    EXPECT_EQ(contaLog("último envio"), 0u);

    relogio_ += 30s;
    EXPECT_TRUE(executou());
    EXPECT_EQ(envios(), 1u);
    EXPECT_EQ(contaLog("último envio sistema_dispositivo: " +
                       formatDateTime("dd/mm/yy hh:nn:ss", kAgora)),
              1u);

    relogio_ += kIntervaloSistemaDispositivo - 30s;
    EXPECT_TRUE(executou());
    EXPECT_EQ(envios(), 2u);
    EXPECT_EQ(contaLog("Enviar sistema_dispositivo"), 2u);
    EXPECT_EQ(contaLog("SistemaGerenciamento - RegistrarSistemaDispositivo - gerar lançamento"),
              2u);
}

TEST_F(SistemaDispositivo, InsertsThisInstallationThenUpdatesItAndSendsTheStoredIdentifier) {
    standin_.route("POST", kRota,
                   std::vector<Reply>{Reply::json(R"({"SID_CD_SISTEMA_DISPOSITIVO":57})"),
                                      Reply::json(R"({"SID_CD_SISTEMA_DISPOSITIVO":58})")});

    EXPECT_TRUE(executou());

    const std::string sistema = NomeSistemaDispositivo();
    EXPECT_EQ(sistema, "VintoraWebService");
    const std::string mac = utils::ObterMacAddress(0);
    const std::string corpo =
        R"({"dispositivoSistema":{"sidDsSistema":")" + sistema + R"(","sidDsDispositivoMac":")" +
        mac + R"(","sidDsDispositivoNome":")" + utils::ObterNomeComputador() +
        R"(","sidDsVersao":")" + std::string(service::kVersaoBuild) + R"(","sidDsBd":")" + dbname_ +
        R"(","sidDsIpDispositivo":")" + utils::ObterIpLocal() + R"(","sidDsIpBd":")" +
        params_.host + R"(","sidDsIpReal":"127.0.0.1"}})";
    // The empty identifier is left out by the client's clean-up of every body.
    auto recebidos = standin_.received("POST", kRota);
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos[0].body, corpo);
    EXPECT_EQ(valor(kEstado), "VintoraWebService:57:true");
    EXPECT_EQ(contaLog("SistemaGerenciamento - RegistrarSistemaDispositivo - executa - insert "
                       "into sistema_dispositivo"),
              1u);

    // Later runs touch only the time, the public address and the flag.
    conn_.exec(
        "update sistema_dispositivo set sid_ds_dispositivo_nome = 'outro', sid_ds_versao = '1', "
        "sid_ts_interacao = '2000-01-01', sid_ds_ip_real = ''");
    relogio_ += kIntervaloSistemaDispositivo;
    EXPECT_TRUE(executou());

    recebidos = standin_.received("POST", kRota);
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_NE(recebidos[1].body.find(R"("sidCdSistemaDispositivo":"57")"), std::string::npos);
    EXPECT_EQ(valor(kEstado), "VintoraWebService:57:true");
    EXPECT_EQ(valor("select sid_ds_dispositivo_nome || sid_ds_versao || sid_ds_ip_real || "
                    "(sid_ts_interacao > '2000-01-01') from sistema_dispositivo"),
              "outro1127.0.0.1true");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// Rows of the site's other programs: A without an identifier and accepted with 57, then B
// without one and C with one, both answered `resposta`; the installation's own row comes last.
// An accepted reply confirms C; B needs an identifier above 0 besides.
struct CasoFalha {
    const char* nome;
    Reply resposta;
    bool terminaOPasso;
    bool aceita = false;
};

void PrintTo(const CasoFalha& c, std::ostream* os) { *os << c.nome; }

class RegistroNaoAceito : public SistemaDispositivo,
                          public ::testing::WithParamInterface<CasoFalha> {};

TEST_P(RegistroNaoAceito, ConfirmsOnlyWhatTheCloudAccepted) {
    conn_.exec(
        "insert into sistema_dispositivo (sid_ds_sistema, sid_ds_dispositivo_mac, "
        "sid_cd_sistema_dispositivo, sid_bl_integracao) values ('A', 'AA', null, false), "
        "('B', 'BB', null, null), ('C', 'CC', 33, false)");
    const Reply falha = GetParam().resposta;
    standin_.route("POST", kRota, [falha](const standin::ReceivedRequest& r) {
        if (r.body.find(R"("sidDsSistema":"A")") != std::string::npos) {
            return Reply::json(R"({"SID_CD_SISTEMA_DISPOSITIVO":57})");
        }
        if (r.body.find(R"("sidDsSistema":"VintoraWebService")") != std::string::npos) {
            return Reply::json(R"({"SID_CD_SISTEMA_DISPOSITIVO":60})");
        }
        return falha;
    });

    EXPECT_EQ(executou(), !GetParam().terminaOPasso);

    const std::string proprio =
        GetParam().terminaOPasso ? "VintoraWebService:-:false" : "VintoraWebService:60:true";
    const std::string c = GetParam().aceita ? "C:33:true," : "C:33:false,";
    EXPECT_EQ(valor(kEstado), "A:57:true,B:-:-," + c + proprio);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegistroNaoAceito,
    ::testing::Values(
        CasoFalha{"Status500", Reply::text("falhou", 500), true},
        CasoFalha{"ConexaoFechada", Reply::json("{}").failing(Fault::CloseWithoutReply), true},
        // An error status whose message the cloud marks as code 0 is only logged: the step
        // goes on, and the row with an identifier must not be confirmed all the same.
        CasoFalha{"Status503SoRegistrado", Reply::json(R"({"RET":0,"MEN":"manutencao"})", 503),
                  false},
        CasoFalha{"CorpoQueNaoEJson", Reply::json("{}").failing(Fault::NotJson), false},
        CasoFalha{"Recusada", Reply::json(R"({"RET":2})"), false},
        CasoFalha{"AceitaSemIdentificador", Reply::json(R"({"RET":0})"), false, true},
        CasoFalha{"AceitaComIdentificadorZero", Reply::json(R"({"SID_CD_SISTEMA_DISPOSITIVO":0})"),
                  false, true}),
    [](const auto& info) { return std::string(info.param.nome); });

// A row the site changes while the cloud holds its answer stays pending and goes up next as it
// now stands; a registration keeps the identifier the cloud gave it, so the next upload names it.
TEST_F(SistemaDispositivo, ARowChangedOnItsWayStaysPendingAndGoesUpNextAsItNowStands) {
    conn_.exec(
        "insert into sistema_dispositivo (sid_ds_sistema, sid_ds_dispositivo_mac, sid_ds_versao, "
        "sid_cd_sistema_dispositivo, sid_bl_integracao) values ('A', 'AA', '1', null, false), "
        "('C', 'CC', '1', 33, false)");
    std::vector<std::string> versoes;
    standin_.route("POST", kRota, [&](const standin::ReceivedRequest& r) {
        const json::Value corpo = json::parse(r.body);
        const json::Value* d = corpo.findIgnoreCase("dispositivoSistema");
        const std::string sistema = d->findIgnoreCase("sidDsSistema")->text();
        if (sistema == "VintoraWebService")
            return Reply::json(R"({"SID_CD_SISTEMA_DISPOSITIVO":60})");
        const json::Value* id = d->findIgnoreCase("sidCdSistemaDispositivo");
        versoes.push_back(sistema + ":" + (id ? id->text() : "-") + ":" +
                          d->findIgnoreCase("sidDsVersao")->text());
        if (versoes.size() <= 2) {
            conn_.exec(
                "update sistema_dispositivo set sid_ds_versao = '2' where sid_ds_sistema = '" +
                sistema + "'");
        }
        return Reply::json(R"({"SID_CD_SISTEMA_DISPOSITIVO":57})");
    });

    EXPECT_TRUE(executou());
    EXPECT_EQ(versoes, (std::vector<std::string>{"A:-:1", "C:33:1"}));
    EXPECT_EQ(valor(kEstado), "A:57:false,C:33:false,VintoraWebService:60:true");
    EXPECT_EQ(contaLog("Registro alterado durante o envio; fica pendente"), 2u);

    relogio_ += kIntervaloSistemaDispositivo;
    EXPECT_TRUE(executou());
    EXPECT_EQ(versoes, (std::vector<std::string>{"A:-:1", "C:33:1", "A:57:2", "C:33:2"}));
    EXPECT_EQ(valor(kEstado), "A:57:true,C:33:true,VintoraWebService:60:true");
}

TEST_F(SistemaDispositivo, AFailedRegistrationIsLoggedAndTheUploadGoesOn) {
    conn_.exec(
        "alter table sistema_dispositivo add constraint sem_servico check (sid_ds_sistema <> "
        "'VintoraWebService')");
    conn_.exec("insert into sistema_dispositivo (sid_ds_sistema) values ('A')");

    EXPECT_TRUE(executou());

    EXPECT_EQ(contaLog("SistemaGerenciamento - RegistrarSistemaDispositivo - falha sql - insert "
                       "into sistema_dispositivo"),
              1u);
    EXPECT_EQ(contaLog("'VintoraWebService'"), 2u) << "the statement is logged with its values";
    EXPECT_EQ(valor(kEstado), "A:1:true");
    EXPECT_EQ(relatosDeErro(), 0u);
}

// What the echo page answers and what is stored as the public address.
struct CasoEco {
    const char* nome;
    Reply pagina;
    const char* ip;
};

void PrintTo(const CasoEco& c, std::ostream* os) { *os << c.nome; }

class EcoIp : public SistemaDispositivo, public ::testing::WithParamInterface<CasoEco> {};

TEST_P(EcoIp, StoresOnlyADottedAddress) {
    standin_.route("GET", std::string(standin::kRecursoEcoIp), GetParam().pagina);

    EXPECT_TRUE(executou());

    EXPECT_EQ(valor("select coalesce(sid_ds_ip_real, '-') from sistema_dispositivo"),
              GetParam().ip);
}

INSTANTIATE_TEST_SUITE_P(
    Paginas, EcoIp,
    ::testing::Values(
        CasoEco{"Endereco", Reply::text("200.201.202.203\n"), "200.201.202.203"},
        CasoEco{"EnderecoNumaPagina",
                Reply::text("<html><p>Seu IP: 200.201.202.203</p></html>", 200, "text/html"),
                "200.201.202.203"},
        CasoEco{"PaginaSemEndereco", Reply::text("<html>versão 2.0 em manutenção</html>"), ""},
        CasoEco{"NumeroForaDoAlcance", Reply::text("300.1.1.1"), ""},
        CasoEco{"Status500", Reply::text("10.0.0.1", 500), ""},
        CasoEco{"SemResposta", Reply::text("").failing(Fault::CloseWithoutReply), ""}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace talvery::sync::test
