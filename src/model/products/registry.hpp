// The entity classes of the product master record and its child lists: groups, barcodes, kits, stock, locations, suppliers, images, for the registry at start-up.
#pragma once

#include "framework/persistence/registry.hpp"

namespace talvery::model {

void registerProductEntities(persistence::EntityRegistry& registry);

}  // namespace talvery::model
