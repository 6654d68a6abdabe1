// TClienteVeiculoMotoristaDao: the generic data access over TClienteVeiculoMotorista, with the
// read, delete and insert of a customer's vehicle-driver links by the customer's local code.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_veiculo_motorista.hpp"

namespace talvery::model {

class TClienteVeiculoMotoristaDao : public persistence::TGenericDAO<TClienteVeiculoMotorista> {
  public:
    // Every link of the customer, unordered. Logged.
    static List getClienteMotoristaVeiculoPorCliente(std::string_view pCliDsReferencia);
    // Deletes, by key, every link read for the customer (one statement; none without links).
    static void excluirListaPorCliente(std::string_view pCliDsReferencia);
    // Inserts the links, each with the given customer code whatever the cloud sent; frees them.
    static void incluirLista(List pList, std::string_view pcliDsReferencia);
};

}  // namespace talvery::model
