// The list of this directory's entity classes.
#include "model/customers/registry.hpp"

namespace talvery::model {

void registerCustomerEntities(persistence::EntityRegistry& registry) {
    (void)registry;
}

}  // namespace talvery::model
