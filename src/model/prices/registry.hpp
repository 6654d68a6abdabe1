// The entity classes of payment terms, card administrators, price tables and special prices, for the registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerPricesEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
