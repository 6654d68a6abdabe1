// The preparation notes of an item; the item's key travels as a bound parameter.
#include "model/sales/venda_item_observacao_dao.hpp"

namespace talvery::model {

TVendaItemObservacaoDao::List TVendaItemObservacaoDao::getItens(std::int32_t piVendaItem) {
    return readList(
        "select *   from TVendaItemObservacao  where TVendaItemObservacao.vio_cd_venda_item = $1",
        {piVendaItem});
}

}  // namespace talvery::model
