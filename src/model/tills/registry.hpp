// The entity classes of tills, financial notes, value exchanges, till movements, banks and accounts, for the registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerTillsEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
