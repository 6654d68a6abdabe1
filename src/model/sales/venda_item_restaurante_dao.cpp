// The table number of an item. The query names ITEMPED's own table and columns, which the
// class-word translation passes unchanged; the alias gives the column the property's name.
#include "model/sales/venda_item_restaurante_dao.hpp"

namespace talvery::model {

TVendaItemRestauranteDao::List TVendaItemRestauranteDao::getItens(std::int32_t piVendaItem) {
    return readList(
        "select vei_cd_mesa as vir_cd_mesa from itemped"
        " where vei_cd_itemped = $1 and vei_cd_mesa > 0",
        {piVendaItem});
}

}  // namespace talvery::model
