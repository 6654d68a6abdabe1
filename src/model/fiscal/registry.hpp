// The entity classes of fiscal documents, for the registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerFiscalEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
