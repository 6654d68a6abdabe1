// The unit file that installing the service writes.
#include "service/configurator/systemd_unit.hpp"

#include <gtest/gtest.h>

namespace talvery::service {
namespace {

TEST(SystemdUnit, RestartsAfterSixtySecondsThreeTimesAsTheRecoverySettings) {
    const std::string text = textoUnidadeSystemd("/opt/talvery/VintoraWebService.exe");
    EXPECT_EQ(text,
              "[Unit]\n"
              "Description=VintoraWebService\n"
              "Wants=network-online.target\n"
              "After=network-online.target postgresql.service\n"
              "StartLimitIntervalSec=170\n"
              "StartLimitBurst=3\n"
              "\n"
              "[Service]\n"
              "Type=simple\n"
              "ExecStart=/opt/talvery/VintoraWebService.exe\n"
              "WorkingDirectory=/opt/talvery\n"
              "Restart=always\n"
              "RestartSec=60\n"
              "\n"
              "[Install]\n"
              "WantedBy=multi-user.target\n");
    EXPECT_EQ(nomeUnidade(), "srvVintoraWeb.service");
}

TEST(SystemdUnit, PacedRestartsNeverReachTheStartLimit) {
    // Starts at least RestartSec apart: the burst plus one never fits into the window.
    EXPECT_LT(kJanelaLimiteSegundos, kSegundosReinicio * kReiniciosRecuperacao);
}

}  // namespace
}  // namespace talvery::service
