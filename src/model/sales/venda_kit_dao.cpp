// The kits of a sale, summed from its item rows. Only the table and the two condition columns
// are class words; the selected, grouped and summed columns are ITEMPED's own names, which the
// translation leaves as they are, under aliases that match TVendaKit's columns. The sale's code
// travels as a bound parameter.
#include "model/sales/venda_kit_dao.hpp"

#include <string>

namespace talvery::model {

TVendaKitDao::List TVendaKitDao::getItens(std::string_view pVenDsReferencia) {
    return readList(
        "select vei_ds_id_kit as vdk_ds_id_kit, vei_cd_produto_info as vdk_cd_produto,"
        " sum(vei_vl_quantidade_info) as vdk_vl_quantidade"
        "  from TVendaItem"
        " where TVendaItem.ven_ds_referencia = $1"
        "   and TVendaItem.vei_ds_id_kit is not null"
        " group by vei_ds_id_kit, vei_cd_produto_info"
        " having sum(vei_vl_quantidade_info) > 0",
        {std::string(pVenDsReferencia)});
}

}  // namespace talvery::model
