// The driver lookup of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_motorista_dao.hpp"

#include <string>

namespace talvery::model {

std::unique_ptr<TVendaMotorista> TVendaMotoristaDao::readPorPedido(std::string_view pNrPedido) {
    return ReadObject("select *   from TVendaMotorista  where TVendaMotorista.vmo_ds_pedido = $1",
                      {std::string(pNrPedido)});
}

TVendaMotoristaDao::List TVendaMotoristaDao::readPorPedidos(
    const std::vector<std::string>& pedidos) {
    return readList(
        "select *   from TVendaMotorista  where TVendaMotorista.vmo_ds_pedido = any($1)"
        " order by TVendaMotorista.vmo_ds_pedido, ctid",
        {persistence::SqlParam::array(pedidos)});
}

}  // namespace talvery::model
