// The item lookups of a sale; the sale's code and the item's code travel as bound parameters.
#include "model/sales/venda_item_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

// The eight ICMS, PIS and COFINS values of one ITEMPED row, all not null.
constexpr std::string_view kImpostosPreenchidos =
    "vei_vl_base_calc_icms is not null and vei_vl_icms is not null"
    " and vei_vl_base_calc_pis is not null and vei_vl_pr_pis is not null"
    " and vei_vl_pis is not null and vei_vl_base_calc_cofins is not null"
    " and vei_vl_pr_cofins is not null and vei_vl_cofins is not null";

}  // namespace

TVendaItemDao::List TVendaItemDao::getItens(std::string_view pVenDsReferencia) {
    return readList("select *   from TVendaItem  where TVendaItem.ven_ds_referencia = $1",
                    {std::string(pVenDsReferencia)});
}

bool TVendaItemDao::valoresImpostosPreenchidos(std::int32_t pControle) {
    const auto qry = executaSql("select (" + std::string(kImpostosPreenchidos) +
                                    ") as preenchidos  from itemped where vei_cd_itemped = $1",
                                {pControle});
    return !qry.eof() && qry.asBoolean("preenchidos");
}

std::unordered_set<std::int32_t> TVendaItemDao::valoresImpostosPreenchidos(
    std::string_view pVenDsReferencia) {
    // The items are those of getItens; like the one-item check, a key is looked up in the whole
    // table, and one held by several rows counts only when all of them are filled.
    auto qry = executaSql(
        "select i.vei_cd_itemped from itemped i where i.vei_cd_itemped in"
        " (select vei_cd_itemped from itemped where pedido = $1)"
        " group by i.vei_cd_itemped having bool_and(" +
            std::string(kImpostosPreenchidos) + ")",
        {std::string(pVenDsReferencia)});
    std::unordered_set<std::int32_t> preenchidos;
    for (; !qry.eof(); qry.next()) preenchidos.insert(qry.asInteger("vei_cd_itemped"));
    return preenchidos;
}

}  // namespace talvery::model
