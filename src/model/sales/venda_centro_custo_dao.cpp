// The cost-centre lookup of a sale; the sale's code travels as a bound parameter.
#include "model/sales/venda_centro_custo_dao.hpp"

#include <string>

namespace talvery::model {

std::unique_ptr<TVendaCentroCusto> TVendaCentroCustoDao::readPorPedido(
    std::string_view pNrPedido) {
    return ReadObject(
        "select *   from TVendaCentroCusto  where TVendaCentroCusto.vcc_ds_pedido = $1",
        {std::string(pNrPedido)});
}

TVendaCentroCustoDao::List TVendaCentroCustoDao::readPorPedidos(
    const std::vector<std::string>& pedidos) {
    return readList(
        "select *   from TVendaCentroCusto  where TVendaCentroCusto.vcc_ds_pedido = any($1)"
        " order by TVendaCentroCusto.vcc_ds_pedido, ctid",
        {persistence::SqlParam::array(pedidos)});
}

}  // namespace talvery::model
