// The customers' rules of what the site still owns.
#include "sync/customers/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr Regra kRegras[] = {kMotoristaDoSite, kVeiculoDoSite, kBiometriaDoSite};

}  // namespace

std::span<const Regra> DoSiteClientes() { return kRegras; }

}  // namespace talvery::sync
