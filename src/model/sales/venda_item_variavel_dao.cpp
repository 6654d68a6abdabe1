// The variable items of an item; the item's key travels as a bound parameter.
#include "model/sales/venda_item_variavel_dao.hpp"

namespace talvery::model {

TVendaItemVariavelDao::List TVendaItemVariavelDao::getItens(std::int32_t piVendaItem) {
    return readList(
        "select *   from TVendaItemVariavel  where TVendaItemVariavel.viv_cd_venda_item = $1",
        {piVendaItem});
}

TVendaItemVariavelDao::List TVendaItemVariavelDao::getItens(
    const std::vector<std::int32_t>& itens) {
    return readList(
        "select *   from TVendaItemVariavel  where TVendaItemVariavel.viv_cd_venda_item = any($1)"
        " order by TVendaItemVariavel.viv_cd_venda_item, ctid",
        {persistence::SqlParam::array(itens)});
}

}  // namespace talvery::model
