// The list of this directory's entity classes.
#include "model/customers/registry.hpp"

#include "model/customers/biometria.hpp"
#include "model/customers/centro_custo.hpp"
#include "model/customers/centro_custo_cliente.hpp"
#include "model/customers/centro_custo_produto.hpp"
#include "model/customers/cliente.hpp"
#include "model/customers/cliente_bean.hpp"
#include "model/customers/cliente_centro_custo.hpp"
#include "model/customers/cliente_embarcacao.hpp"
#include "model/customers/cliente_lista_negra.hpp"
#include "model/customers/cliente_motorista.hpp"
#include "model/customers/cliente_prazo.hpp"
#include "model/customers/cliente_produto.hpp"
#include "model/customers/cliente_veiculo.hpp"
#include "model/customers/cliente_veiculo_centro_custo.hpp"
#include "model/customers/cliente_veiculo_motorista.hpp"
#include "model/customers/cliente_veiculo_produto.hpp"

namespace talvery::model {

// Adds the static class description of each entity included above to the registry it is given, one
// call per class. It keeps no state and returns nothing, so the filled registry is its only
// result. A new entity class in this directory needs both its include and its own line here,
// because the list is written by hand.
void registerCustomerEntities(persistence::EntityRegistry& registry) {
    registry.add(TClienteBean::staticClass());
    registry.add(TCliente::staticClass());
    registry.add(TClienteMotorista::staticClass());
    registry.add(TBiometria::staticClass());
    registry.add(TClientePrazo::staticClass());
    registry.add(TClienteProduto::staticClass());
    registry.add(TClienteVeiculo::staticClass());
    // The driver and product links are entities with tables of their own,
    // cliente_veiculo_motorista and cliente_veiculo_produto, so each has its own call beside the
    // vehicle's.
    registry.add(TClienteVeiculoMotorista::staticClass());
    registry.add(TClienteVeiculoProduto::staticClass());
    registry.add(TClienteVeiculoCentroCusto::staticClass());
    registry.add(TCentroCusto::staticClass());
    registry.add(TCentroCustoCliente::staticClass());
    registry.add(TClienteCentroCusto::staticClass());
    registry.add(TCentroCustoProduto::staticClass());
    registry.add(TClienteListaNegra::staticClass());
    registry.add(TClienteEmbarcacao::staticClass());
}

}  // namespace talvery::model
