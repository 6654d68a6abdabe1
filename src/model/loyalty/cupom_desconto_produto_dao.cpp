// A coupon's allowed products: read by coupon, deleted and inserted row by row.
#include "model/loyalty/cupom_desconto_produto_dao.hpp"

#include <utility>

#include "core/utf8.hpp"
#include "model/loyalty/child_rows.hpp"

namespace talvery::model {

namespace {
constexpr std::size_t kCodigoInicio = 1;  // after the reference's leading letter
constexpr std::size_t kCodigoCaracteres = 5;
}  // namespace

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
            produto.cdp_cd_cupom_desconto = pReferencia;
            produto.cdp_ds_produto = codigoProduto(produto.pro_ds_referencia);
        });
}

TCupomDescontoProdutoDao::String TCupomDescontoProdutoDao::codigoProduto(
    std::string_view proDsReferencia) {
    return utf8::characterSubstr(proDsReferencia, kCodigoInicio, kCodigoCaracteres);
}

}  // namespace talvery::model
