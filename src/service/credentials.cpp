// Login names and passwords cut out, and every other credential value masked, by the one rule
// of core/credentials.
#include "service/credentials.hpp"

#include "core/credentials.hpp"

namespace talvery::service {

std::string MascararCredenciais(std::string_view text) {
    return credentials::maskJson(credentials::removeMembers(text, {"USU_DS_LOGIN", "USU_DS_SENHA"}));
}

}  // namespace talvery::service
