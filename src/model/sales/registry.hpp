// The entity classes of sales, their items, payment forms and sub-records, for the registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerSalesEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
