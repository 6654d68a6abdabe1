// The driver lookup of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_motorista_dao.hpp"

#include <string>

namespace talvery::model {

std::unique_ptr<TVendaMotorista> TVendaMotoristaDao::readPorPedido(std::string_view pNrPedido) {
    return ReadObject("select *   from TVendaMotorista  where TVendaMotorista.vmo_ds_pedido = $1",
                      {std::string(pNrPedido)});
}

}  // namespace talvery::model
