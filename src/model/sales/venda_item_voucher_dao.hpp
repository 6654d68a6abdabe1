// TVendaItemVoucherDao: the vouchers of one sale item, for the sales upload.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_item_voucher.hpp"

namespace talvery::model {

class TVendaItemVoucherDao : public persistence::TGenericDAO<TVendaItemVoucher> {
  public:
    // Every voucher row of the item (its vei_cd_itemped), in the database's order; empty
    // when it has none.
    static List getItens(std::int32_t piVendaItem);
    // The rows of several items in one statement, item by item, each item's in the order its
    // own read gives them (the table's).
    static List getItens(const std::vector<std::int32_t>& itens);
};

}  // namespace talvery::model
