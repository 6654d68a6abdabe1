// The list of this directory's entity classes.
#include "model/tills/registry.hpp"

#include "model/tills/caixa.hpp"
#include "model/tills/nota.hpp"
#include "model/tills/plano_conta_gerencial.hpp"
#include "model/tills/plano_conta_transacao.hpp"
#include "model/tills/suprimento.hpp"

namespace talvery::model {

void registerTillsEntities(persistence::EntityRegistry& registry) {
    registry.add(TCaixa::staticClass());
    registry.add(TNota::staticClass());
    registry.add(TPlanoContaGerencial::staticClass());
    registry.add(TPlanoContaTransacao::staticClass());
    registry.add(TSuprimento::staticClass());
}

}  // namespace talvery::model
