// A product's partner rows by its cloud identifier.
#include "model/products/produto_integracao_dao.hpp"

namespace talvery::model {

// Reads, deletes and inserts a product's partner price row, with the delete built on the read.
TProdutoIntegracaoDao::List TProdutoIntegracaoDao::getRegistroPorProduto(Integer piReferencia) {
    return readList(
        "select *   from TProdutoIntegracao  where TProdutoIntegracao.pin_cd_produto = $1",
        {piReferencia});
}

void TProdutoIntegracaoDao::excluirListaPorProduto(Integer piReferencia) {
    for (const auto& row : getRegistroPorProduto(piReferencia)) excluir(*row);
}

// No existing row is looked for here. As the product is the key, replacing a price means calling
// excluirListaPorProduto first.
void TProdutoIntegracaoDao::incluirProdutoIntegracao(Integer piReferencia,
                                                     Double pvl_preco_postoaki) {
    TProdutoIntegracao row;
    row.pin_cd_produto = piReferencia;
    row.pin_vl_preco_postoaki = pvl_preco_postoaki;
    incluir(row, false);
}

}  // namespace talvery::model
