// A product's stock balances: read and deleted by product, inserted in one statement after the
// correction by unsent local sales.
#include "model/products/saldo_estoque_dao.hpp"

#include <utility>

#include "model/products/produto_dao.hpp"

namespace talvery::model {

void TSaldoEstoqueDao::excluirListaPorProduto(Integer pProduto) {
    // The rows the read would find, in one statement rather than a read and a delete by key
    // per balance.
    executaUpdateInsert("delete   from TSaldoEstoque  where TSaldoEstoque.sle_cd_produto = $1",
                        {pProduto});
}

void TSaldoEstoqueDao::incluirListaEmProduto(List pList, std::string_view psReferencia,
                                             double pdQuantidade) {
    const List list = std::move(pList);
    // A product without unsent sales overall needs no per-location query at all.
    // The others read every location's sum in one statement.
    if (pdQuantidade != 0 && !list.empty()) {
        const NaoProcessadaPorEstoque naoProcessada =
            TProdutoDao::QuantidadesNaoProcessadas(psReferencia);
        for (const auto& saldo : list) {
            const double quantidade = naoProcessada.em(saldo->sle_cd_estoque);
            if (quantidade != 0) saldo->sle_vl_estoque += quantidade;
        }
    }
    incluir(list, false);
}

}  // namespace talvery::model
