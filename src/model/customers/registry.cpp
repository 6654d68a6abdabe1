// The list of this directory's entity classes.
#include "model/customers/registry.hpp"

#include "model/customers/biometria.hpp"
#include "model/customers/cliente.hpp"
#include "model/customers/cliente_bean.hpp"
#include "model/customers/cliente_motorista.hpp"
#include "model/customers/cliente_prazo.hpp"
#include "model/customers/cliente_produto.hpp"

namespace talvery::model {

void registerCustomerEntities(persistence::EntityRegistry& registry) {
    registry.add(TClienteBean::staticClass());
    registry.add(TCliente::staticClass());
    registry.add(TClienteMotorista::staticClass());
    registry.add(TBiometria::staticClass());
    registry.add(TClientePrazo::staticClass());
    registry.add(TClienteProduto::staticClass());
}

}  // namespace talvery::model
