// The vouchers of an item; the item's key travels as a bound parameter.
#include "model/sales/venda_item_voucher_dao.hpp"

namespace talvery::model {

TVendaItemVoucherDao::List TVendaItemVoucherDao::getItens(std::int32_t piVendaItem) {
    return readList(
        "select *   from TVendaItemVoucher  where TVendaItemVoucher.viv_cd_venda_item = $1",
        {piVendaItem});
}

TVendaItemVoucherDao::List TVendaItemVoucherDao::getItens(const std::vector<std::int32_t>& itens) {
    return readList(
        "select *   from TVendaItemVoucher  where TVendaItemVoucher.viv_cd_venda_item = any($1)"
        " order by TVendaItemVoucher.viv_cd_venda_item, ctid",
        {persistence::SqlParam::array(itens)});
}

}  // namespace talvery::model
