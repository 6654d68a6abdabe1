// The list of this directory's entity classes.
#include "model/fiscal/registry.hpp"

#include "model/fiscal/nfce.hpp"

namespace talvery::model {

void registerFiscalEntities(persistence::EntityRegistry& registry) {
    registry.add(TNfce::staticClass());
}

}  // namespace talvery::model
