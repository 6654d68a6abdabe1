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

std::map<std::int32_t, TVendaItemRestauranteDao::List> TVendaItemRestauranteDao::getItens(
    const std::vector<std::int32_t>& itens) {
    std::map<std::int32_t, List> porItem;
    for (persistence::Query q = executaSql(
             "select vei_cd_itemped, vei_cd_mesa as vir_cd_mesa from itemped"
             " where vei_cd_itemped = any($1) and vei_cd_mesa > 0 order by vei_cd_itemped, ctid",
             {persistence::SqlParam::array(itens)});
         !q.eof(); q.next()) {
        porItem[q.asInteger("vei_cd_itemped")].push_back(desmontaObj(q));
    }
    return porItem;
}

}  // namespace talvery::model
