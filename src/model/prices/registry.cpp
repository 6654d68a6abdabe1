// The list of this directory's entity classes.
#include "model/prices/registry.hpp"

namespace talvery::model {

void registerPricesEntities(persistence::EntityRegistry& registry) {
    (void)registry;
}

}  // namespace talvery::model
