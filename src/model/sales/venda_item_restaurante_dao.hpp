// TVendaItemRestauranteDao: the restaurant table of one sale item, for the sales upload.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_item_restaurante.hpp"

namespace talvery::model {

class TVendaItemRestauranteDao : public persistence::TGenericDAO<TVendaItemRestaurante> {
  public:
    // One entity holding the item's table number when it is above 0; empty for an item
    // without a table (null, 0 or negative) and for an unknown item.
    static List getItens(std::int32_t piVendaItem);
    // The same for several items in one statement, by item key; an item without a table has
    // no entry.
    static std::map<std::int32_t, List> getItens(const std::vector<std::int32_t>& itens);
};

}  // namespace talvery::model
