// The product cost-centre link queries; the product code travels as a bound parameter.
#include "model/customers/centro_custo_produto_dao.hpp"

#include <string>

namespace talvery::model {

// Reads a product's cost-centre links by its local code, deletes them one by one from that same
// read, and inserts a new list under the code.
TCentroCustoProdutoDao::List TCentroCustoProdutoDao::getCodigoDeBarraPorProduto(
    std::string_view pProDsReferencia) {
    return readList(
        "select *   from TCentroCustoProduto  where TCentroCustoProduto.pro_ds_referencia = $1",
        {std::string(pProDsReferencia)});
}

void TCentroCustoProdutoDao::excluirListaPorProduto(std::string_view pProDsReferencia) {
    for (const auto& link : getCodigoDeBarraPorProduto(pProDsReferencia)) excluir(*link);
}

void TCentroCustoProdutoDao::incluirListaEmProduto(std::string_view pProDsReferencia, List pList) {
    // Overwrites whatever code the link carried, so that getCodigoDeBarraPorProduto finds it under
    // this product later.
    for (auto& link : pList) link->pro_ds_referencia = std::string(pProDsReferencia);
    incluir(pList, false);
}

}  // namespace talvery::model
