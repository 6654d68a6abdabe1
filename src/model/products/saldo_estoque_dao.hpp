// TSaldoEstoqueDao: a product's stock balances, replaced whole and corrected on the way in by
// the local sales the cloud has not accepted yet.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/products/saldo_estoque.hpp"

namespace talvery::model {

class TSaldoEstoqueDao : public persistence::TGenericDAO<TSaldoEstoque> {
  public:
    using Integer = TSaldoEstoque::Integer;

    // Deletes them, in one statement.
    static void excluirListaPorProduto(Integer pProduto);
    // Inserts the list in one statement. When `pdQuantidade` (the product's unsent quantity
    // over all locations) is not zero, each balance first gets the unsent quantity of product
    // `psReferencia` at its location added (all locations for a location code of 0 or below).
    // The list is consumed.
    static void incluirListaEmProduto(List pList, std::string_view psReferencia,
                                      double pdQuantidade);
};

}  // namespace talvery::model
