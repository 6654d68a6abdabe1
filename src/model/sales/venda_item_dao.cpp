// The item lookups of a sale; the sale's code and the item's code travel as bound parameters.
#include "model/sales/venda_item_dao.hpp"

#include <string>

namespace talvery::model {

TVendaItemDao::List TVendaItemDao::getItens(std::string_view pVenDsReferencia) {
    return readList("select *   from TVendaItem  where TVendaItem.ven_ds_referencia = $1",
                    {std::string(pVenDsReferencia)});
}

TVendaItemDao::List TVendaItemDao::getItens(const std::vector<std::string>& pedidos) {
    return readList(
        "select *   from TVendaItem  where TVendaItem.ven_ds_referencia = any($1)"
        " order by TVendaItem.ven_ds_referencia, ctid",
        {persistence::SqlParam::array(pedidos)});
}

bool TVendaItemDao::valoresImpostosPreenchidos(std::int32_t pControle) {
    const auto qry = executaSql("select (" + std::string(TVendaItemDao::kImpostosPreenchidos) +
                                    ") as preenchidos  from itemped where vei_cd_itemped = $1",
                                {pControle});
    return !qry.eof() && qry.asBoolean("preenchidos");
}

namespace {

// The item keys among those the selection `itens` gives whose rows are all filled.
std::unordered_set<std::int32_t> preenchidos(const std::string& itens,
                                             const persistence::SqlParams& params) {
    // Like the one-item check, a key is looked up in the whole table, and one held by several
    // rows counts only when all of them are filled.
    auto qry = TVendaItemDao::executaSql(
        "select i.vei_cd_itemped from itemped i where i.vei_cd_itemped in (" + itens +
            ") group by i.vei_cd_itemped having bool_and(" +
            std::string(TVendaItemDao::kImpostosPreenchidos) + ")",
        params);
    std::unordered_set<std::int32_t> chaves;
    for (; !qry.eof(); qry.next()) chaves.insert(qry.asInteger("vei_cd_itemped"));
    return chaves;
}

}  // namespace

std::unordered_set<std::int32_t> TVendaItemDao::valoresImpostosPreenchidos(
    std::string_view pVenDsReferencia) {
    // The items are those of getItens.
    return preenchidos("select vei_cd_itemped from itemped where pedido = $1",
                       {std::string(pVenDsReferencia)});
}

std::unordered_set<std::int32_t> TVendaItemDao::valoresImpostosPreenchidos(
    const std::vector<std::string>& pedidos) {
    return preenchidos("select vei_cd_itemped from itemped where pedido = any($1)",
                       {persistence::SqlParam::array(pedidos)});
}

}  // namespace talvery::model
