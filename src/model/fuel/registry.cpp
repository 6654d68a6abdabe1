// The list of this directory's entity classes.
#include "model/fuel/registry.hpp"

#include "model/fuel/abastecimento.hpp"
#include "model/fuel/medidor_tanque.hpp"
#include "model/fuel/tanque.hpp"

namespace talvery::model {

void registerFuelEntities(persistence::EntityRegistry& registry) {
    registry.add(TAbastecimento::staticClass());
    registry.add(TTanque::staticClass());
    registry.add(TMedidorTanque::staticClass());
}

}  // namespace talvery::model
