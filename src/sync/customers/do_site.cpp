// The customers' rules of what the site still owns.
#include "sync/customers/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr DoSite kRegras[] = {{"cliente_motorista", kMotoristaDoSite},
                              {"agregado", kVeiculoDoSite},
                              {"biometria", kBiometriaDoSite}};

}  // namespace

std::span<const DoSite> DoSiteClientes() { return kRegras; }

}  // namespace talvery::sync
