// The list of this directory's entity classes.
#include "model/fiscal/registry.hpp"

namespace talvery::model {

void registerFiscalEntities(persistence::EntityRegistry& registry) {
    (void)registry;
}

}  // namespace talvery::model
