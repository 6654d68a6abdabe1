// The list of this directory's entity classes.
#include "model/loyalty/registry.hpp"

namespace talvery::model {

void registerLoyaltyEntities(persistence::EntityRegistry& registry) {
    (void)registry;
}

}  // namespace talvery::model
