// TClienteVeiculoProdutoDao: the generic data access over TClienteVeiculoProduto, with the
// read, delete and insert of a customer's vehicle-product links.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_veiculo_produto.hpp"

namespace talvery::model {

class TClienteVeiculoProdutoDao : public persistence::TGenericDAO<TClienteVeiculoProduto> {
  public:
    // Every link of the customer, unordered. Logged.
    static List getClienteVeiculoProdutoPorCliente(std::string_view pCliDsReferencia);
    // Deletes, by key, every link read for the customer (one statement; none without links).
    static void excluirListaPorCliente(std::string_view pCliDsReferencia);
    // Inserts each link, one by one, with the local codes of the customer and the product its
    // cloud identifiers name; frees them. A link whose product or customer is not stored here
    // is left out (the customer case with a log line), so one stale link does not fail the
    // whole customer on every cycle.
    static void incluirLista(List pList);
};

}  // namespace talvery::model
