// TProdutoImagemDao: the generic data access over TProdutoImagem, plus the removal of all the
// image rows of one product.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/produto_imagem.hpp"

namespace talvery::model {

class TProdutoImagemDao : public persistence::TGenericDAO<TProdutoImagem> {
  public:
    // Deletes every image row of the product whose cloud identifier is `pCodigoProduto`; none
    // is no error. The rows reference the product, so this runs before the product's delete.
    // Logged.
    static void deletarPorProduto(TProdutoImagem::Integer pCodigoProduto);
};

}  // namespace talvery::model
