// The systemd unit text and the real command runner.
#include "service/configurator/systemd_unit.hpp"

#include "service/update/self_update.hpp"
#include "service/update/spawn.hpp"

namespace talvery::service {

std::string nomeUnidade() { return std::string(kNomeServico) + ".service"; }

std::string textoUnidadeSystemd(const Paths& paths, std::string_view conta) {
    const std::filesystem::path executavel = paths.web() / kNomeExecutavel;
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
    // Its own user, with no way back to more rights than it starts with.
    t += "User=" + c + "\n";
    t += "Group=" + c + "\n";
    t += "UMask=0027\n";
    t += "NoNewPrivileges=yes\n";
    t += "CapabilityBoundingSet=\n";
    t += "AmbientCapabilities=\n";
    // The whole file system read-only but its own folders; the self-update replaces the
    // executable in its folder, so that one is among them.
    t += "ProtectSystem=strict\n";
    t += "ReadWritePaths=" + gravaveis + "\n";
    t += "ProtectHome=yes\n";
    t += "PrivateTmp=yes\n";
    t += "PrivateDevices=yes\n";
    t += "PrivateMounts=yes\n";
    t += "ProtectKernelTunables=yes\n";
    t += "ProtectKernelModules=yes\n";
    t += "ProtectKernelLogs=yes\n";
    t += "ProtectControlGroups=yes\n";
    t += "ProtectClock=yes\n";
    t += "ProtectHostname=yes\n";
    // It ends only processes of its own (the replaced build), so it needs to see no others.
    t += "ProtectProc=invisible\n";
    t += "ProcSubset=pid\n";
    // The cloud and the database over TCP; netlink for the interface list of the device
    // inventory (getifaddrs).
    t += "RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK\n";
    t += "RestrictNamespaces=yes\n";
    t += "RestrictRealtime=yes\n";
    t += "RestrictSUIDSGID=yes\n";
    t += "LockPersonality=yes\n";
    t += "MemoryDenyWriteExecute=yes\n";
    t += "RemoveIPC=yes\n";
    t += "SystemCallArchitectures=native\n";
    t += "SystemCallFilter=@system-service\n";
    t += "SystemCallFilter=~@privileged @resources\n";
    t += "SystemCallErrorNumber=EPERM\n";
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
