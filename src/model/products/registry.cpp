// The list of this directory's entity classes.
#include "model/products/registry.hpp"

#include "model/products/produto.hpp"

namespace talvery::model {

void registerProductEntities(persistence::EntityRegistry& registry) {
    registry.add(TProduto::staticClass());
}

}  // namespace talvery::model
