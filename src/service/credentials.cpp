// Login names and passwords cut out, and every other credential value masked, by the one rule
// of core/credentials.
#include "service/credentials.hpp"

#include "core/credentials.hpp"

namespace talvery::service {

std::string MascararCredenciais(std::string_view text) {
    // Nearly every line holds nothing to cut out or mask: one scan, and it goes as it is.
    if (!credentials::mayChangeForLog(text)) return std::string(text);
    const auto& login = credentials::kLoginMembers;
    return credentials::maskJson(credentials::removeMembers(text, {login[0], login[1]}));
}

}  // namespace talvery::service
