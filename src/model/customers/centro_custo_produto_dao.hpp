// TCentroCustoProdutoDao: a product's cost-centre links by the product's local code, their
// removal one row at a time and their insertion under the product's code.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/customers/centro_custo_produto.hpp"

namespace talvery::model {

class TCentroCustoProdutoDao : public persistence::TGenericDAO<TCentroCustoProduto> {
  public:
    // Every cost-centre link of the product (no barcodes, whatever the name says), unordered.
    static List getCodigoDeBarraPorProduto(std::string_view pProDsReferencia);
    // One DELETE per link read for the product, each by its key.
    static void excluirListaPorProduto(std::string_view pProDsReferencia);
    // Inserts the links, each with the given product code whatever the cloud sent, in one
    // statement (none for an empty list); frees them.
    static void incluirListaEmProduto(std::string_view pProDsReferencia, List pList);
};

}  // namespace talvery::model
