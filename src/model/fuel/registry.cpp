// The list of this directory's entity classes.
#include "model/fuel/registry.hpp"

namespace talvery::model {

void registerFuelEntities(persistence::EntityRegistry& registry) {
    (void)registry;
}

}  // namespace talvery::model
