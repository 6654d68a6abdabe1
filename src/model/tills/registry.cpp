// The list of this directory's entity classes.
#include "model/tills/registry.hpp"

namespace talvery::model {

void registerTillsEntities(persistence::EntityRegistry& registry) {
    (void)registry;
}

}  // namespace talvery::model
