// The values of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_valor_dao.hpp"

#include <string>

namespace talvery::model {

TVendaValorDao::List TVendaValorDao::getItens(std::string_view psVenda) {
    return readList("select *   from TVendaValor  where TVendaValor.vvl_ds_pedido = $1",
                    {std::string(psVenda)});
}

TVendaValorDao::List TVendaValorDao::getItens(const std::vector<std::string>& pedidos) {
    return readList(
        "select *   from TVendaValor  where TVendaValor.vvl_ds_pedido = any($1)"
        " order by TVendaValor.vvl_ds_pedido, ctid",
        {persistence::SqlParam::array(pedidos)});
}

}  // namespace talvery::model
