// Account look-ups through the re-entrant getpwnam_r and getgrnam_r.
#include "service/conta_servico.hpp"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace talvery::service {

namespace {
// Large enough for any entry of a system account; a longer one is taken as missing.
constexpr std::size_t kBufferEntrada = 16384;
}  // namespace

std::optional<IdsConta> idsUsuario(std::string_view nome) {
    const std::string n(nome);
    struct passwd entrada {};
    struct passwd* achada = nullptr;
    std::vector<char> buffer(kBufferEntrada);
    if (n.empty() ||
        ::getpwnam_r(n.c_str(), &entrada, buffer.data(), buffer.size(), &achada) != 0 ||
        achada == nullptr) {
        return std::nullopt;
    }
    return IdsConta{achada->pw_uid, achada->pw_gid};
}

std::optional<gid_t> idGrupo(std::string_view nome) {
    const std::string n(nome);
    struct group entrada {};
    struct group* achada = nullptr;
    std::vector<char> buffer(kBufferEntrada);
    if (n.empty() ||
        ::getgrnam_r(n.c_str(), &entrada, buffer.data(), buffer.size(), &achada) != 0 ||
        achada == nullptr) {
        return std::nullopt;
    }
    return achada->gr_gid;
}

std::optional<gid_t> grupoLeitorDoServico(std::string_view conta) {
    constexpr uid_t kRoot = 0;
    const std::optional<IdsConta> usuario = idsUsuario(conta);
    if (::geteuid() != kRoot || !usuario || usuario->uid == kRoot) return std::nullopt;
    return idGrupo(conta);
}

}  // namespace talvery::service
