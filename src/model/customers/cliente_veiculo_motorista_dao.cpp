// The vehicle-driver link queries; the customer code travels as a bound parameter.
#include "model/customers/cliente_veiculo_motorista_dao.hpp"

#include <string>

namespace talvery::model {

// Deletes the rows its own read returns, and inserts links under the same customer code that the
// read filters on, so reading, deleting and inserting agree on which links belong to a customer.
TClienteVeiculoMotoristaDao::List TClienteVeiculoMotoristaDao::getClienteMotoristaVeiculoPorCliente(
    std::string_view pCliDsReferencia) {
    return readList(
        "select *   from TClienteVeiculoMotorista  where "
        "TClienteVeiculoMotorista.cli_ds_referencia = $1",
        {std::string(pCliDsReferencia)});
}

void TClienteVeiculoMotoristaDao::excluirListaPorCliente(std::string_view pCliDsReferencia) {
    excluir(getClienteMotoristaVeiculoPorCliente(pCliDsReferencia));
}

void TClienteVeiculoMotoristaDao::incluirLista(List pList, std::string_view pcliDsReferencia) {
    // Must come before the insert, which stores the code each object holds.
    for (auto& link : pList) link->cli_ds_referencia = std::string(pcliDsReferencia);
    incluir(pList, false);
}

}  // namespace talvery::model
