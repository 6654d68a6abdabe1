// The list of this directory's entity classes.
#include "model/customers/registry.hpp"

#include "model/customers/cliente.hpp"
#include "model/customers/cliente_bean.hpp"

namespace talvery::model {

void registerCustomerEntities(persistence::EntityRegistry& registry) {
    registry.add(TClienteBean::staticClass());
    registry.add(TCliente::staticClass());
}

}  // namespace talvery::model
