// The kits of a sale, summed from its item rows. Only the table and the two condition columns
// are class words; the selected, grouped and summed columns are ITEMPED's own names, which the
// translation leaves as they are, under aliases that match TVendaKit's columns. The sale's code
// travels as a bound parameter.
#include "model/sales/venda_kit_dao.hpp"

#include <string>

namespace talvery::model {

namespace {

// The sums of the item rows of the sales `filtro` selects, kits in a fixed order: a grouping
// has no order of its own.
std::string somasDosKits(std::string_view chave, std::string_view filtro) {
    return "select " + std::string(chave) +
           "vei_ds_id_kit as vdk_ds_id_kit, vei_cd_produto_info as vdk_cd_produto,"
           " sum(vei_vl_quantidade_info) as vdk_vl_quantidade"
           "  from TVendaItem"
           " where TVendaItem.ven_ds_referencia " +
           std::string(filtro) +
           "   and TVendaItem.vei_ds_id_kit is not null"
           " group by " +
           std::string(chave) +
           "vei_ds_id_kit, vei_cd_produto_info"
           " having sum(vei_vl_quantidade_info) > 0"
           " order by " +
           std::string(chave) + "vei_ds_id_kit, vei_cd_produto_info";
}

}  // namespace

TVendaKitDao::List TVendaKitDao::getItens(std::string_view pVenDsReferencia) {
    return readList(somasDosKits("", "= $1"), {std::string(pVenDsReferencia)});
}

std::map<std::string, TVendaKitDao::List, std::less<>> TVendaKitDao::getItens(
    const std::vector<std::string>& pedidos) {
    std::map<std::string, List, std::less<>> porVenda;
    for (persistence::Query q = executaSql(sqlDasVendas(), {persistence::SqlParam::array(pedidos)});
         !q.eof(); q.next()) {
        porVenda[q.asString("pedido")].push_back(desmontaObj(q));
    }
    return porVenda;
}

std::string TVendaKitDao::sqlDasVendas() {
    return somasDosKits("pedido, ", "in (select unnest($1::text[]))");
}

}  // namespace talvery::model
