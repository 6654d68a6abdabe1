// The build version of the executable: logged by every cycle, printed by "--version" and
// compared as plain text by the self-update.
#pragma once

#include <string_view>

#include "service/version.hpp"

namespace talvery::service::host {

inline constexpr std::string_view kVersao = kVersaoBuild;

}  // namespace talvery::service::host
