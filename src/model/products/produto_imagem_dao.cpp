// The removal of a product's image rows.
#include "model/products/produto_imagem_dao.hpp"

namespace talvery::model {

void TProdutoImagemDao::deletarPorProduto(TProdutoImagem::Integer pCodigoProduto) {
    executaUpdateInsert("delete from produto_imagem where pdi_cd_produto = $1", {pCodigoProduto});
}

}  // namespace talvery::model
