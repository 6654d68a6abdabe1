// The product links of a print trigger: read by trigger, deleted and inserted entry by entry.
#include "model/company/produto_impressora_dao.hpp"

#include "model/products/codigo_produto.hpp"

namespace talvery::model {

// Reads, deletes and inserts the product links of one print trigger, with the deletion built on
// the read and the insertion completing each link before it is stored.
TProdutoImpressoraDao::List TProdutoImpressoraDao::getProdutoImpressora(Integer pReferencia) {
    return readList(
        "select *   from TProdutoImpressora  where TProdutoImpressora.pmd_cd_impressora = $1",
        {pReferencia});
}

void TProdutoImpressoraDao::excluirListaPorImpressora(Integer pReferencia) {
    // The whole list is read before the first delete; a trigger without links deletes nothing.
    for (const auto& link : getProdutoImpressora(pReferencia)) excluir(*link);
}

void TProdutoImpressoraDao::inclurListaEmImpressora(Integer pReferencia, List pList) {
    for (auto& link : pList) {
        link->pmd_cd_impressora = pReferencia;
        // Must precede incluir: pro_ds_referencia has no column, so only the derived code is
        // stored.
        link->pmd_ds_produto = codigoProduto(link->pro_ds_referencia);
        incluir(*link, false);
    }
}

TProdutoImpressoraDao::String TProdutoImpressoraDao::codigoProduto(
    std::string_view proDsReferencia) {
    return codigoProdutoDaReferencia(proDsReferencia);
}

}  // namespace talvery::model
