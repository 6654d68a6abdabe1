// The list of this directory's entity classes.
#include "model/products/registry.hpp"

#include "model/products/estoque.hpp"
#include "model/products/produto.hpp"
#include "model/products/produto_codigo_barra.hpp"
#include "model/products/produto_grupo.hpp"
#include "model/products/produto_kit.hpp"
#include "model/products/saldo_estoque.hpp"
#include "model/products/sub_grupo.hpp"

namespace talvery::model {

void registerProductEntities(persistence::EntityRegistry& registry) {
    registry.add(TProduto::staticClass());
    registry.add(TProdutoGrupo::staticClass());
    registry.add(TSubGrupo::staticClass());
    registry.add(TProdutoCodigoBarra::staticClass());
    registry.add(TProdutoKit::staticClass());
    registry.add(TSaldoEstoque::staticClass());
    registry.add(TEstoque::staticClass());
}

}  // namespace talvery::model
