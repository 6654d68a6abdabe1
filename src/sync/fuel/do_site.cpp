// The forecourt's rules of what the site still owns.
#include "sync/fuel/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr DoSite kRegras[] = {{"bombas", kBicoDoSite}};

}  // namespace

std::span<const DoSite> DoSiteCombustivel() { return kRegras; }

}  // namespace talvery::sync
