// The terminals' and staff rules of what the site still owns.
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr Regra kRegras[] = {kConfiguracaoDoSite, kSenhaDoSite, kPdvDoSite};

}  // namespace

std::span<const Regra> DoSiteEmpresa() { return kRegras; }

}  // namespace talvery::sync
