// The item lookups of a sale; the sale's code and the item's code travel as bound parameters.
#include "model/sales/venda_item_dao.hpp"

#include <string>

namespace talvery::model {

TVendaItemDao::List TVendaItemDao::getItens(std::string_view pVenDsReferencia) {
    return readList("select *   from TVendaItem  where TVendaItem.ven_ds_referencia = $1",
                    {std::string(pVenDsReferencia)});
}

bool TVendaItemDao::valoresImpostosPreenchidos(std::int32_t pControle) {
    const auto qry = executaSql(
        "select (vei_vl_base_calc_icms is not null and vei_vl_icms is not null"
        " and vei_vl_base_calc_pis is not null and vei_vl_pr_pis is not null"
        " and vei_vl_pis is not null and vei_vl_base_calc_cofins is not null"
        " and vei_vl_pr_cofins is not null and vei_vl_cofins is not null) as preenchidos"
        "  from itemped where vei_cd_itemped = $1",
        {pControle});
    return !qry.eof() && qry.asBoolean("preenchidos");
}

}  // namespace talvery::model
