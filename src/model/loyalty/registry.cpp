// The list of this directory's entity classes.
#include "model/loyalty/registry.hpp"

#include "model/loyalty/cliente_premiacao.hpp"
#include "model/loyalty/cliente_premiacao_acumulada.hpp"
#include "model/loyalty/cupom_desconto.hpp"
#include "model/loyalty/cupom_desconto_produto.hpp"
#include "model/loyalty/fidelidade.hpp"
#include "model/loyalty/premiacao_acumulada.hpp"
#include "model/loyalty/premiacao_acumulada_item.hpp"
#include "model/loyalty/premiacao_prazo.hpp"
#include "model/loyalty/premiacao_produto_resgate.hpp"
#include "model/loyalty/promocao.hpp"
#include "model/loyalty/promocao_beneficio.hpp"
#include "model/loyalty/promocao_item.hpp"

namespace talvery::model {

// Puts the descriptor of each of the twelve entity classes included above into the caller's
// registry, which is filled in place through the reference. Each class supplies its own descriptor
// through its static staticClass(), so no entity object has to be passed in. A new entity class
// needs both its include and its own add line here: without the add the program still compiles,
// and this function simply leaves the class unregistered.
void registerLoyaltyEntities(persistence::EntityRegistry& registry) {
    registry.add(TPromocao::staticClass());
    registry.add(TPromocaoItem::staticClass());
    registry.add(TPromocaoBeneficio::staticClass());
    registry.add(TCupomDesconto::staticClass());
    registry.add(TCupomDescontoProduto::staticClass());
    registry.add(TPremiacaoAcumulada::staticClass());
    registry.add(TPremiacaoAcumuladaItem::staticClass());
    registry.add(TClientePremiacaoAcumulada::staticClass());
    registry.add(TClientePremiacao::staticClass());
    registry.add(TPremiacaoPrazo::staticClass());
    registry.add(TPremiacaoProdutoResgate::staticClass());
    registry.add(TFidelidade::staticClass());
}

}  // namespace talvery::model
