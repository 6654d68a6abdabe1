// TPromocaoItemDao: a promotion's items, replaced as a whole under the promotion's code.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/promocao_item.hpp"

namespace talvery::model {

class TPromocaoItemDao : public persistence::TGenericDAO<TPromocaoItem> {
  public:
    using Integer = TPromocaoItem::Integer;

    // Deletes the stored items of promotion `pReferencia`, one by one by key.
    static void excluirListaPorPromocao(Integer pReferencia);
    // Inserts each item under promotion `pReferencia`, its product taken from pro_cd_produto;
    // the list is consumed.
    static void incluirListaEmPromocaoItem(Integer pReferencia, List pList);
};

}  // namespace talvery::model
