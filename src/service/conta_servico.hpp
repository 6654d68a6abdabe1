// The system account the installed service runs as: its name and its ids as the system's user
// and group databases give them.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

namespace talvery::service {

// The system user and group of the installed service; the configurator creates them.
inline constexpr std::string_view kContaServico = "talvery";

struct IdsConta {
    uid_t uid;
    gid_t gid;  // the user's primary group
};

// The user of that name; std::nullopt when there is none.
std::optional<IdsConta> idsUsuario(std::string_view nome);
// The group of that name; std::nullopt when there is none.
std::optional<gid_t> idGrupo(std::string_view nome);

// The group root gives read access to the files the service reads (the unit's Group=): the
// group named after the account, when this process is root and the account is a user other
// than root; std::nullopt otherwise (the file then stays for its owner alone).
std::optional<gid_t> grupoLeitorDoServico(std::string_view conta);

}  // namespace talvery::service
