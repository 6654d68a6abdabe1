// TClienteProdutoDao: a customer's agreed products, their removal one row at a time, and the
// removal of one product from every customer in one statement.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/cliente_produto.hpp"

namespace talvery::model {

class TClienteProdutoDao : public persistence::TGenericDAO<TClienteProduto> {
  public:
    static List getProdutoPorCliente(std::string_view pCliDsReferencia);
    static void excluirListaPorCliente(std::string_view pCliDsReferencia);
    // Compares the stored local code exactly; the statement runs even when nothing matches.
    static void excluirListaPorProduto(std::string_view pro_ds_referencia);
};

}  // namespace talvery::model
