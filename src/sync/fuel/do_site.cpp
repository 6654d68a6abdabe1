// The forecourt's rules of what the site still owns.
#include "sync/fuel/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr Regra kRegras[] = {kBicoDoSite};

}  // namespace

std::span<const Regra> DoSiteCombustivel() { return kRegras; }

}  // namespace talvery::sync
