// The values of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_valor_dao.hpp"

#include <string>

namespace talvery::model {

TVendaValorDao::List TVendaValorDao::getItens(std::string_view psVenda) {
    return readList("select *   from TVendaValor  where TVendaValor.vvl_ds_pedido = $1",
                    {std::string(psVenda)});
}

}  // namespace talvery::model
