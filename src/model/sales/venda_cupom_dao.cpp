// The coupons of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_cupom_dao.hpp"

#include <string>

namespace talvery::model {

TVendaCupomDao::List TVendaCupomDao::getItens(std::string_view psVenda) {
    return readList("select *   from TVendaCupom  where TVendaCupom.vdc_ds_pedido = $1",
                    {std::string(psVenda)});
}

}  // namespace talvery::model
