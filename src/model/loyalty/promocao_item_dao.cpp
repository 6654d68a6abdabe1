// A promotion's items: deleted row by row, inserted row by row under the promotion.
#include "model/loyalty/promocao_item_dao.hpp"

#include <utility>

#include "model/loyalty/child_rows.hpp"

namespace talvery::model {

void TPromocaoItemDao::excluirListaPorPromocao(Integer pReferencia) {
    child_rows::excluirCadaLinha<TPromocaoItemDao>(readList(
        "select *   from TPromocaoItem  where TPromocaoItem.pri_cd_promocao = $1", {pReferencia}));
}

void TPromocaoItemDao::incluirListaEmPromocaoItem(Integer pReferencia, List pList) {
    child_rows::incluirCadaLinha<TPromocaoItemDao>(std::move(pList), [&](TPromocaoItem& item) {
        item.pri_cd_promocao = pReferencia;
        item.pri_cd_produto = item.pro_cd_produto;
    });
}

}  // namespace talvery::model
