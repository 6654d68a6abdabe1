// The coupons of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_cupom_dao.hpp"

#include <string>

namespace talvery::model {

TVendaCupomDao::List TVendaCupomDao::getItens(std::string_view psVenda) {
    return readList("select *   from TVendaCupom  where TVendaCupom.vdc_ds_pedido = $1",
                    {std::string(psVenda)});
}

TVendaCupomDao::List TVendaCupomDao::getItens(const std::vector<std::string>& pedidos) {
    return readList(
        "select *   from TVendaCupom  where TVendaCupom.vdc_ds_pedido = any($1)"
        " order by TVendaCupom.vdc_ds_pedido, ctid",
        {persistence::SqlParam::array(pedidos)});
}

}  // namespace talvery::model
