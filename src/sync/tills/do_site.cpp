// The tills' rules of what the site still owns.
#include "sync/tills/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr Regra kRegras[] = {kValeDoSite, kChequeTrocoDoSite};

}  // namespace

std::span<const Regra> DoSiteCaixas() { return kRegras; }

}  // namespace talvery::sync
