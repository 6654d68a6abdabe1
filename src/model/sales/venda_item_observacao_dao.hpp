// TVendaItemObservacaoDao: the preparation notes of one sale item.
#pragma once

#include <cstdint>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_item_observacao.hpp"

namespace talvery::model {

class TVendaItemObservacaoDao : public persistence::TGenericDAO<TVendaItemObservacao> {
  public:
    // Every note row of the item (its vei_cd_itemped), in the database's order; empty when it
    // has none.
    static List getItens(std::int32_t piVendaItem);
};

}  // namespace talvery::model
