// The variable items of an item; the item's key travels as a bound parameter.
#include "model/sales/venda_item_variavel_dao.hpp"

namespace talvery::model {

TVendaItemVariavelDao::List TVendaItemVariavelDao::getItens(std::int32_t piVendaItem) {
    return readList(
        "select *   from TVendaItemVariavel  where TVendaItemVariavel.viv_cd_venda_item = $1",
        {piVendaItem});
}

}  // namespace talvery::model
