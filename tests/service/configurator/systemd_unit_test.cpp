// The unit file that installing the service writes: restarts as the recovery settings had them,
// its own user in a sandbox, and the exposure systemd itself measures on it.
#include "service/configurator/systemd_unit.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "service/service_fixture.hpp"
#include "service/update/spawn.hpp"

namespace talvery::service {
namespace {

TEST(SystemdUnit, RunsAsItsOwnUserWritingOnlyItsFoldersAndRestartsAsTheRecoverySettings) {
    const std::string text = textoUnidadeSystemd(Paths(), "talvery");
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
              "User=talvery\n"
              "Group=talvery\n"
              "ProtectSystem=strict\n"
              "ReadWritePaths=/opt/talvery /var/lib/talvery /var/log/talvery\n"
              "UMask=0027\n"
              "NoNewPrivileges=yes\n"
              "CapabilityBoundingSet=\n"
              "AmbientCapabilities=\n"
              "ProtectHome=yes\n"
              "PrivateTmp=yes\n"
              "PrivateDevices=yes\n"
              "PrivateMounts=yes\n"
              "ProtectKernelTunables=yes\n"
              "ProtectKernelModules=yes\n"
              "ProtectKernelLogs=yes\n"
              "ProtectControlGroups=yes\n"
              "ProtectClock=yes\n"
              "ProtectHostname=yes\n"
              "ProtectProc=invisible\n"
              "ProcSubset=pid\n"
              "RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK\n"
              "RestrictNamespaces=yes\n"
              "RestrictRealtime=yes\n"
              "RestrictSUIDSGID=yes\n"
              "LockPersonality=yes\n"
              "MemoryDenyWriteExecute=yes\n"
              "RemoveIPC=yes\n"
              "SystemCallArchitectures=native\n"
              "SystemCallFilter=@system-service\n"
              "SystemCallFilter=~@privileged @resources\n"
              "SystemCallErrorNumber=EPERM\n"
              "MemoryMax=2G\n"
              "\n"
              "[Install]\n"
              "WantedBy=multi-user.target\n");
    EXPECT_EQ(nomeUnidade(), "srvVintoraWeb.service");
}

TEST(SystemdUnit, BelowARootPrefixItsFoldersAreThePrefixedOnes) {
    const test::TempRoot root;
    const Paths paths(root.path());
    const std::string text = textoUnidadeSystemd(paths, "conta");
    EXPECT_NE(text.find("\nExecStart=" + (paths.web() / "VintoraWebService.exe").string() + "\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nReadWritePaths=" + paths.web().string() + " " + paths.estado().string() +
                        " " + paths.log().string() + "\n"),
              std::string::npos);
    EXPECT_NE(text.find("\nUser=conta\nGroup=conta\n"), std::string::npos);
}

TEST(SystemdUnit, PacedRestartsNeverReachTheStartLimit) {
    // Starts at least RestartSec apart: the burst plus one never fits into the window.
    EXPECT_LT(kJanelaLimiteSegundos, kSegundosReinicio * kReiniciosRecuperacao);
}

// systemd's own measure of the unit; the unit written before the service had its own user and
// sandbox scored 9.6 (UNSAFE).
constexpr double kExposicaoMaxima = 1.3;

TEST(SystemdUnit, SystemdRatesTheUnitsExposureLow) {
    if (std::system("command -v systemd-analyze >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "systemd-analyze is not installed";
    }
    const test::TempRoot root;
    const std::filesystem::path unidade = root.path() / nomeUnidade();
    std::ofstream(unidade) << textoUnidadeSystemd(Paths(), "talvery");
    std::string saida;
    executarCapturando({"systemd-analyze", "security", "--offline=true", unidade.string()}, saida);
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(saida, m, std::regex(R"(Overall exposure level for \S+: ([0-9.]+))")))
        << saida;
    EXPECT_LE(std::stod(m[1].str()), kExposicaoMaxima) << saida;
}

}  // namespace
}  // namespace talvery::service
