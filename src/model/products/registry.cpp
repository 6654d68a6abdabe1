// The list of this directory's entity classes.
#include "model/products/registry.hpp"

namespace talvery::model {

void registerProductEntities(persistence::EntityRegistry& registry) {
    (void)registry;
}

}  // namespace talvery::model
