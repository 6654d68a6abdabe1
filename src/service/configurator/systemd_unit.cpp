// The systemd unit text and the real command runner.
#include "service/configurator/systemd_unit.hpp"

#include "service/update/self_update.hpp"
#include "service/update/spawn.hpp"

namespace talvery::service {

std::string nomeUnidade() { return std::string(kNomeServico) + ".service"; }

namespace {

// The sandbox, after the user and the writable folders: no way back to more rights than the
// service starts with, nothing of the system to change, only the calls and sockets it uses.
constexpr std::string_view kSandbox[] = {
    "UMask=0027",
    "NoNewPrivileges=yes",
    "CapabilityBoundingSet=",
    "AmbientCapabilities=",
    "ProtectHome=yes",
    "PrivateTmp=yes",
    "PrivateDevices=yes",
    "PrivateMounts=yes",
    "ProtectKernelTunables=yes",
    "ProtectKernelModules=yes",
    "ProtectKernelLogs=yes",
    "ProtectControlGroups=yes",
    "ProtectClock=yes",
    "ProtectHostname=yes",
    // It ends only processes of its own (the replaced build), so it needs to see no others.
    "ProtectProc=invisible",
    "ProcSubset=pid",
    // The cloud and the database over TCP; netlink for the interface list of the device
    // inventory (getifaddrs).
    "RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK",
    "RestrictNamespaces=yes",
    "RestrictRealtime=yes",
    "RestrictSUIDSGID=yes",
    "LockPersonality=yes",
    "MemoryDenyWriteExecute=yes",
    "RemoveIPC=yes",
    "SystemCallArchitectures=native",
    "SystemCallFilter=@system-service",
    "SystemCallFilter=~@privileged @resources",
    "SystemCallErrorNumber=EPERM",
};

}  // namespace

std::string textoUnidadeSystemd(const Paths& paths, std::string_view conta) {
    const std::filesystem::path executavel = executavelInstalado(paths);
    std::string gravaveis;
    for (const auto& pasta : paths.pastasGravaveis()) {
        gravaveis += (gravaveis.empty() ? "" : " ") + pasta.string();
    }
    const std::string c(conta);
    std::string t;
    t += "[Unit]\n";
    t += "Description=" + std::string(kNomeExibicaoServico) + "\n";
    t += "Wants=network-online.target\n";
    t += "After=network-online.target postgresql.service\n";
    t += "StartLimitIntervalSec=" + std::to_string(kJanelaLimiteSegundos) + "\n";
    t += "StartLimitBurst=" + std::to_string(kReiniciosRecuperacao) + "\n";
    t += "\n";
    t += "[Service]\n";
    t += "Type=simple\n";
    t += "ExecStart=" + executavel.string() + "\n";
    t += "WorkingDirectory=" + paths.web().string() + "\n";
    t += "Restart=always\n";
    t += "RestartSec=" + std::to_string(kSegundosReinicio) + "\n";
    t += "User=" + c + "\n";
    t += "Group=" + c + "\n";
    // The whole file system read-only but its own folders; the self-update replaces the
    // executable in its folder, so that one is among them.
    t += "ProtectSystem=strict\n";
    t += "ReadWritePaths=" + gravaveis + "\n";
    for (std::string_view linha : kSandbox) t += std::string(linha) + "\n";
    t += "MemoryMax=" + std::string(kMemoriaMaxima) + "\n";
    t += "\n";
    t += "[Install]\n";
    t += "WantedBy=multi-user.target\n";
    return t;
}

int ExecutorSistema::executar(const std::vector<std::string>& argv, std::string& saida) {
    return executarCapturando(argv, saida);
}

}  // namespace talvery::service
