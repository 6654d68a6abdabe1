// The price tables' rules of what the site still owns.
#include "sync/prices/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr Regra kRegras[] = {kTrocaDoSite, kBandeiraTefDoSite};

}  // namespace

std::span<const Regra> DoSitePrecos() { return kRegras; }

}  // namespace talvery::sync
