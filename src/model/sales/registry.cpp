// The list of this directory's entity classes.
#include "model/sales/registry.hpp"

namespace talvery::model {

void registerSalesEntities(persistence::EntityRegistry& registry) {
    (void)registry;
}

}  // namespace talvery::model
