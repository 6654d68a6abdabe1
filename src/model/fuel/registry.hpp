// The entity classes of the fuel forecourt (fuelings, tanks, gauges, nozzles, pump substitutions
// and closings, concentrators, discontinuities, measures, calibration cards, ANP codes), for the
// registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerFuelEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
