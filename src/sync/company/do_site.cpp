// The terminals' and staff rules of what the site still owns.
#include "sync/company/do_site.hpp"

namespace talvery::sync {

namespace {

constexpr DoSite kRegras[] = {{"configpista", kConfiguracaoDoSite},
                              {"funcionarios", kSenhaDoSite},
                              {"pdv", kPdvDoSite}};

}  // namespace

std::span<const DoSite> DoSiteEmpresa() { return kRegras; }

}  // namespace talvery::sync
