// The rule's text in a statement.
#include "sync/common/regra.hpp"

namespace talvery::sync {

std::string Sobre(const Regra& regra, std::string_view alias) {
    std::string condicao;
    if (regra.alias.empty()) {
        condicao = regra.condicao;
    } else {
        const std::string de = std::string(regra.alias) + ".";
        const std::string para = std::string(alias) + ".";
        for (std::size_t inicio = 0;;) {
            const std::size_t em = regra.condicao.find(de, inicio);
            condicao += regra.condicao.substr(inicio, em - inicio);
            if (em == std::string_view::npos) break;
            condicao += para;
            inicio = em + de.size();
        }
    }
    return std::string(regra.negada ? detalhe::kNao : detalhe::kSim) +
           std::string(detalhe::kCoalesce) + condicao + std::string(detalhe::kFalso);
}

std::string Condicao(const Regra& regra) { return Sobre(regra, regra.alias); }

}  // namespace talvery::sync
