// The entity classes of the customer record and its child lists: vehicles, drivers, terms, cost centres, blacklist, boats, for the registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerCustomerEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
