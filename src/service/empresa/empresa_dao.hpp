// TEmpresaDao: the generic data access over the company record. EMPRESA has no key, so Read(0)
// reads the first row (defaults on an empty table) and alterar updates every row without WHERE.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "framework/persistence/registry.hpp"
#include "service/empresa/empresa.hpp"

namespace talvery::service {

class TEmpresaDao : public persistence::TGenericDAO<TEmpresa> {};

// The service's entity classes (ucEmpresa.TEmpresa), for the registry at start-up.
void registerEmpresaEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::service
