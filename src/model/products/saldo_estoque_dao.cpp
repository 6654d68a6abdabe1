// A product's stock balances: read and deleted by product, inserted in one statement after the
// correction by unsent local sales.
#include "model/products/saldo_estoque_dao.hpp"

#include <utility>

#include "model/products/produto_dao.hpp"

namespace talvery::model {

TSaldoEstoqueDao::List TSaldoEstoqueDao::getPorProduto(Integer pProduto) {
    return readList("select *   from TSaldoEstoque  where TSaldoEstoque.sle_cd_produto = $1",
                    {pProduto});
}

void TSaldoEstoqueDao::excluirListaPorProduto(Integer pProduto) {
    const List stored = getPorProduto(pProduto);
    for (const auto& saldo : stored) excluir(*saldo);
}

void TSaldoEstoqueDao::incluirListaEmProduto(List pList, std::string_view psReferencia,
                                             double pdQuantidade) {
    const List list = std::move(pList);
    // A product without unsent sales overall needs no per-location query at all.
    if (pdQuantidade != 0) {
        for (const auto& saldo : list) {
            const double naoProcessada =
                TProdutoDao::QuantidadeNaoProcessada(psReferencia, saldo->sle_cd_estoque);
            if (naoProcessada != 0) saldo->sle_vl_estoque += naoProcessada;
        }
    }
    incluir(list, false);
}

}  // namespace talvery::model
