// TVendaItemDao: the items of one sale and the check of an item's tax values, one item or the
// whole sale at once, for the sales upload.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "framework/persistence/generic_dao.hpp"
#include "model/sales/venda_item.hpp"

namespace talvery::model {

class TVendaItemDao : public persistence::TGenericDAO<TVendaItem> {
  public:
    // The eight ICMS, PIS and COFINS values of one ITEMPED row, all not null (unqualified
    // columns).
    static constexpr std::string_view kImpostosPreenchidos =
        "vei_vl_base_calc_icms is not null and vei_vl_icms is not null"
        " and vei_vl_base_calc_pis is not null and vei_vl_pr_pis is not null"
        " and vei_vl_pis is not null and vei_vl_base_calc_cofins is not null"
        " and vei_vl_pr_cofins is not null and vei_vl_cofins is not null";
    // Every item of the sale, in the database's order; empty when it has none.
    static List getItens(std::string_view pVenDsReferencia);
    // The items of several sales in one statement, sale by sale, each sale's in the order its
    // own read gives them (the table's).
    static List getItens(const std::vector<std::string>& pedidos);
    // True when the item's eight ICMS, PIS and COFINS values are all filled (zero counts as
    // filled); false for an unknown item. The upload drops those keys when this is false,
    // because a null column would otherwise be sent as 0.
    static bool valoresImpostosPreenchidos(std::int32_t pControle);
    // The same answer for every item of the sale at once, in one statement: the keys of its
    // items whose eight values are all filled (an item whose key repeats counts only when every
    // row of that key is filled). A key not in the set answers false.
    static std::unordered_set<std::int32_t> valoresImpostosPreenchidos(
        std::string_view pVenDsReferencia);
    // The same for the items of several sales in one statement: a key's answer does not depend
    // on the sale, as the check looks it up in the whole table.
    static std::unordered_set<std::int32_t> valoresImpostosPreenchidos(
        const std::vector<std::string>& pedidos);
};

}  // namespace talvery::model
