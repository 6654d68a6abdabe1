// The list of this directory's entity classes.
#include "model/prices/registry.hpp"

#include "model/prices/administradora.hpp"
#include "model/prices/administradora_parcelamento.hpp"
#include "model/prices/administradora_programado.hpp"
#include "model/prices/cartao.hpp"
#include "model/prices/pos.hpp"
#include "model/prices/prazo.hpp"
#include "model/prices/prazo_administradora.hpp"
#include "model/prices/prazo_programado.hpp"
#include "model/prices/vinculo_prazo_produto_grupo.hpp"

namespace talvery::model {

void registerPricesEntities(persistence::EntityRegistry& registry) {
    registry.add(TPrazo::staticClass());
    registry.add(TPrazoProgramado::staticClass());
    registry.add(TVinculoPrazoProdutoGrupo::staticClass());
    registry.add(TPrazoAdministradora::staticClass());
    registry.add(TAdministradora::staticClass());
    registry.add(TAdministradoraProgramado::staticClass());
    registry.add(TAdministradoraParcelamento::staticClass());
    registry.add(TPos::staticClass());
    registry.add(TCartao::staticClass());
}

}  // namespace talvery::model
