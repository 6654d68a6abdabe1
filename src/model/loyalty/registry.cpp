// The list of this directory's entity classes.
#include "model/loyalty/registry.hpp"

#include "model/loyalty/cupom_desconto.hpp"
#include "model/loyalty/cupom_desconto_produto.hpp"
#include "model/loyalty/promocao.hpp"
#include "model/loyalty/promocao_beneficio.hpp"
#include "model/loyalty/promocao_item.hpp"

namespace talvery::model {

void registerLoyaltyEntities(persistence::EntityRegistry& registry) {
    registry.add(TPromocao::staticClass());
    registry.add(TPromocaoItem::staticClass());
    registry.add(TPromocaoBeneficio::staticClass());
    registry.add(TCupomDesconto::staticClass());
    registry.add(TCupomDescontoProduto::staticClass());
}

}  // namespace talvery::model
