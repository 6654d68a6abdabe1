// The customer's own cost centres; the customer's identifier travels as a bound integer.
#include "model/customers/cliente_centro_custo_dao.hpp"

namespace talvery::model {

TClienteCentroCustoDao::List TClienteCentroCustoDao::getPorCliente(std::int32_t pCliCdCliente) {
    return readList(
        "select *   from TClienteCentroCusto  where TClienteCentroCusto.ccc_cd_cliente = $1",
        {pCliCdCliente});
}

void TClienteCentroCustoDao::excluirListaPorCliente(std::int32_t pCliCdCliente) {
    excluir(getPorCliente(pCliCdCliente));
}

}  // namespace talvery::model
