// A composite product's components under its local code, bound as a parameter.
#include "model/products/produto_kit_dao.hpp"

#include <string>
#include <utility>

namespace talvery::model {

// Handles a composite product's components as a set under the composite's local code. Inserting
// leaves the rows already stored in place, so replacing a set means deleting it first.
TProdutoKitDao::List TProdutoKitDao::getKitPorProduto(std::string_view pProDsReferencia) {
    return readList(
        "select *   from TProdutoKit  where TProdutoKit.prk_ds_produto_composto_referencia = $1",
        {std::string(pProDsReferencia)});
}

void TProdutoKitDao::excluirListaPorProduto(std::string_view pProDsReferencia) {
    executaUpdateInsert(
        "delete   from TProdutoKit  where TProdutoKit.prk_ds_produto_composto_referencia = $1",
        {std::string(pProDsReferencia)});
}

void TProdutoKitDao::incluirListaEmProduto(std::string_view pProDsReferencia, List pList) {
    const List list = std::move(pList);
    for (const auto& componente : list) {
        // The composite's code is set before the insert and overwrites whatever the entity held,
        // so the row falls under the code that the read and the delete search by.
        componente->prk_ds_produto_composto_referencia = std::string(pProDsReferencia);
        incluir(*componente, false);
    }
}

}  // namespace talvery::model
