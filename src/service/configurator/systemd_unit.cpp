// The systemd unit text and the real command runner.
#include "service/configurator/systemd_unit.hpp"

#include "service/update/spawn.hpp"

namespace talvery::service {

std::string nomeUnidade() { return std::string(kNomeServico) + ".service"; }

std::string textoUnidadeSystemd(const std::filesystem::path& executavel) {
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
    t += "WorkingDirectory=" + executavel.parent_path().string() + "\n";
    t += "Restart=always\n";
    t += "RestartSec=" + std::to_string(kSegundosReinicio) + "\n";
    t += "\n";
    t += "[Install]\n";
    t += "WantedBy=multi-user.target\n";
    return t;
}

int ExecutorSistema::executar(const std::vector<std::string>& argv, std::string& saida) {
    return executarCapturando(argv, saida);
}

}  // namespace talvery::service
