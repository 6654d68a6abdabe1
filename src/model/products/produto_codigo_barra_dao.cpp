// A product's barcodes under its local code; the code travels as a bound parameter.
#include "model/products/produto_codigo_barra_dao.hpp"

#include <string>
#include <utility>

namespace talvery::model {

TProdutoCodigoBarraDao::List TProdutoCodigoBarraDao::getCodigoDeBarraPorProduto(
    std::string_view pProDsReferencia) {
    return readList(
        "select *   from TProdutoCodigoBarra  where TProdutoCodigoBarra.pcb_ds_produto_referencia "
        "= $1",
        {std::string(pProDsReferencia)});
}

void TProdutoCodigoBarraDao::excluirListaPorProduto(std::string_view pProDsReferencia) {
    // The rows the read would find, in one statement: a read first and a delete per row read
    // removed the same rows, at a round trip per barcode.
    executaUpdateInsert(
        "delete   from TProdutoCodigoBarra  where TProdutoCodigoBarra.pcb_ds_produto_referencia "
        "= $1",
        {std::string(pProDsReferencia)});
}

void TProdutoCodigoBarraDao::incluirListaEmProduto(std::string_view pProDsReferencia, List pList) {
    const List list = std::move(pList);
    for (const auto& barra : list) barra->pcb_ds_produto_referencia = std::string(pProDsReferencia);
    incluir(list, false);
}

}  // namespace talvery::model
