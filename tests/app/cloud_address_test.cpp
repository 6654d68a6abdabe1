// The cloud's address through the running program: outside the local endpoint an http address
// carries no call (login, steps, error report, watchdog's report) unless the installation
// allows it for a local test, and its refusal is logged once, not at every cycle.
#include <gtest/gtest.h>

#include <string>

#include "app/aplicacao.hpp"
#include "service/connections.hpp"
#include "service/install_settings.hpp"
#include "service/service_fixture.hpp"
#include "standin/cloud_standin.hpp"
#include "sync/common/cycle_fixture.hpp"

namespace talvery::app::test {
namespace {

struct AddressCase {
    const char* name;
    bool local;         // IP.INI names the local endpoint
    bool permitirHttp;  // the installation allows http
    bool refused;
};

class CloudAddressCycle : public sync::test::CycleTest,
                          public ::testing::WithParamInterface<AddressCase> {};

TEST_P(CloudAddressCycle, TwoCyclesOfTheServiceMode) {
    const AddressCase& c = GetParam();
    const service::Paths paths(raiz.path());
    service::test::writeFile(paths.conf() / "IP.INI",
                             "[SERVIDOR]\nURL=" + standin.baseUrl() +
                                 (c.local ? "\nSERVICO=LOCAL\n" : "\n"));
    if (c.permitirHttp) {
        const auto arquivo = service::InstallSettings::defaultFile(paths);
        service::InstallSettings settings = service::InstallSettings::load(arquivo);
        settings.set(kChavePermitirHttp, kValorPermitirHttp);
        settings.save(arquivo);
    }
    Aplicacao& a = criar();

    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();
    ASSERT_EQ(umCiclo(), EXIT_SUCCESS) << logText();
    a.reportarTravamento();

    const std::string log = logText();
    const std::string recusa = std::string(cloud::kMsgEnderecoSemHttps) + standin.baseUrl();
    EXPECT_EQ(a.dmp().JsonConnection1.Servico,
              c.local ? cloud::TServidor::servicoLocal : cloud::TServidor::servicoRemoto);
    EXPECT_FALSE(fim.has_value());
    EXPECT_EQ(sync::test::ocorrencias(log, "Fim Volta Para a Thread"), 2u);
    // The cycle's first step runs only for a database whose login went to the cloud.
    EXPECT_EQ(sync::test::ocorrencias(log, "VerificarAtualizacao - Versao"), c.refused ? 0u : 2u);
    if (c.refused) {
        // Nothing reached the cloud; the main client said why once over both cycles, and the
        // watchdog's client (built for its one report) once for itself.
        EXPECT_TRUE(standin.received().empty());
        EXPECT_EQ(sync::test::ocorrencias(log, recusa), 2u) << log;
    } else {
        EXPECT_EQ(standin.count("POST", "TALVERY_PDV/TOKEN"), 2u);
        EXPECT_EQ(standin.count("POST", "TALVERY_PDV/RESET_REGISTROS_ALTERADOS"), 1u);
        EXPECT_EQ(standin.count("POST", "TALVERY_PDV/ERRO_PDV_INCLUIR"), 0u);
        EXPECT_EQ(sync::test::ocorrencias(log, recusa), 0u) << log;
        EXPECT_EQ(scalar("select unn_fl_erro from empresa"), "N");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CloudAddressCycle,
    ::testing::Values(AddressCase{"RemoteOverHttpIsRefused", false, false, true},
                      AddressCase{"RemoteOverHttpAllowedForALocalTest", false, true, false},
                      AddressCase{"TheLocalEndpointOverHttp", true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvery::app::test
