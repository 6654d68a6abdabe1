// A coupon's allowed products: read by coupon, deleted and inserted row by row.
#include "model/loyalty/cupom_desconto_produto_dao.hpp"

#include <utility>

#include "model/loyalty/child_rows.hpp"
#include "model/products/codigo_produto.hpp"

namespace talvery::model {

// Handles a coupon's product rows as a set under the coupon's key. The delete lists the rows with
// the read and passes them to the shared child-row helper; the insert gives that helper a callback
// that completes each row.
TCupomDescontoProdutoDao::List TCupomDescontoProdutoDao::getCupomDescontoProduto(
    Integer pReferencia) {
    return readList(
        "select *   from TCupomDescontoProduto  where "
        "TCupomDescontoProduto.cdp_cd_cupom_desconto = $1",
        {pReferencia});
}

void TCupomDescontoProdutoDao::excluirListaPorTabelaRef(Integer pReferencia) {
    child_rows::excluirCadaLinha<TCupomDescontoProdutoDao>(getCupomDescontoProduto(pReferencia));
}

void TCupomDescontoProdutoDao::inclurListaEmTabelaRef(Integer pReferencia, List pList) {
    child_rows::incluirCadaLinha<TCupomDescontoProdutoDao>(
        std::move(pList), [&](TCupomDescontoProduto& produto) {
            // Replaces any coupon key the row came with, so that the read and delete by coupon
            // find it.
            produto.cdp_cd_cupom_desconto = pReferencia;
            // Overwrites any code already in the row.
            produto.cdp_ds_produto = codigoProduto(produto.pro_ds_referencia);
        });
}

TCupomDescontoProdutoDao::String TCupomDescontoProdutoDao::codigoProduto(
    std::string_view proDsReferencia) {
    return codigoProdutoDaReferencia(proDsReferencia);
}

}  // namespace talvery::model
