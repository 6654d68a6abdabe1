// TProdutoCodigoBarraDao: a product's barcodes, read, deleted and inserted under its local code.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/products/produto_codigo_barra.hpp"

namespace talvery::model {

class TProdutoCodigoBarraDao : public persistence::TGenericDAO<TProdutoCodigoBarra> {
  public:
    // The barcodes stored under local code `pProDsReferencia`, in the database's order.
    static List getCodigoDeBarraPorProduto(std::string_view pProDsReferencia);
    // Deletes them, in one statement.
    static void excluirListaPorProduto(std::string_view pProDsReferencia);
    // Inserts the list in one statement, every row under `pProDsReferencia` whatever code the
    // cloud's record carried; the list is consumed.
    static void incluirListaEmProduto(std::string_view pProDsReferencia, List pList);
};

}  // namespace talvery::model
