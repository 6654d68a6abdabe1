// The entity classes of promotions, coupons, awards and the loyalty programme, for the registry at
// start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerLoyaltyEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
