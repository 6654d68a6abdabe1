// TProdutoIntegracaoDao: a product's partner rows, read and deleted by the product's cloud
// identifier, and the insert of one.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/produto_integracao.hpp"

namespace talvery::model {

class TProdutoIntegracaoDao : public persistence::TGenericDAO<TProdutoIntegracao> {
  public:
    using Integer = TProdutoIntegracao::Integer;
    using Double = TProdutoIntegracao::Double;

    // The rows of product `piReferencia` (at most one: it is the key); empty when it has none.
    // Logged.
    static List getRegistroPorProduto(Integer piReferencia);
    // Deletes the product's rows one by one by key; a product without a row runs the read only.
    static void excluirListaPorProduto(Integer piReferencia);
    // Inserts one row for the product with that partner price.
    static void incluirProdutoIntegracao(Integer piReferencia, Double pvl_preco_postoaki);
};

}  // namespace talvery::model
