// The price tables' rules of what the site still owns.
#include "sync/prices/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr DoSite kRegras[] = {{"preco_programado", kTrocaDoSite},
                              {"administradora", kBandeiraTefDoSite}};

}  // namespace

std::span<const DoSite> DoSitePrecos() { return kRegras; }

}  // namespace talvery::sync
