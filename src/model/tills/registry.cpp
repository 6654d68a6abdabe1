// The list of this directory's entity classes.
#include "model/tills/registry.hpp"

#include "model/tills/caixa.hpp"
#include "model/tills/nota.hpp"
#include "model/tills/suprimento.hpp"
#include "model/tills/banco.hpp"
#include "model/tills/conta.hpp"
#include "model/tills/transferencia_bancaria.hpp"

namespace talvery::model {

void registerTillsEntities(persistence::EntityRegistry& registry) {
    registry.add(TCaixa::staticClass());
    registry.add(TNota::staticClass());
    registry.add(TSuprimento::staticClass());
    registry.add(TBanco::staticClass());
    registry.add(TConta::staticClass());
    registry.add(TTransferenciaBancaria::staticClass());
}

}  // namespace talvery::model
