// The customer's cost-centre links; the customer's identifier travels as a bound integer.
#include "model/customers/centro_custo_cliente_dao.hpp"

namespace talvery::model {

TCentroCustoClienteDao::List TCentroCustoClienteDao::getPorCliente(std::int32_t pCliCdCliente) {
    return readList(
        "select *   from TCentroCustoCliente  where TCentroCustoCliente.ccc_cd_cliente = $1",
        {pCliCdCliente});
}

void TCentroCustoClienteDao::excluirListaPorCliente(std::int32_t pCliCdCliente) {
    excluir(getPorCliente(pCliCdCliente));
}

}  // namespace talvery::model
