// The tills' rules of what the site still owns.
#include "sync/tills/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr DoSite kRegras[] = {{"creditoscliente", kValeDoSite}, {"chequesd", kChequeTrocoDoSite}};

}  // namespace

std::span<const DoSite> DoSiteCaixas() { return kRegras; }

}  // namespace talvery::sync
