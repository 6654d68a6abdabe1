// The entity classes of fuelings, tanks, gauges, nozzles, pump substitutions and closings, concentrator data, for the registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerFuelEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
