// The entity classes of the company, terminals and staff data, for the registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerCompanyEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
