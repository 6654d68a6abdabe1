// The one version text of this build: printed by "--version", logged by every cycle, sent to
// the cloud and compared by the self-update.
#pragma once

#include <string_view>

namespace talvery::service {

inline constexpr std::string_view kVersaoBuild = "26.04.6.4";

}  // namespace talvery::service
