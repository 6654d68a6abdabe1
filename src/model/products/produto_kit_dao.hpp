// TProdutoKitDao: a composite product's components, read, deleted and inserted under its
// local code.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/products/produto_kit.hpp"

namespace talvery::model {

class TProdutoKitDao : public persistence::TGenericDAO<TProdutoKit> {
  public:
    // The components stored under local code `pProDsReferencia`, in the database's order.
    static List getKitPorProduto(std::string_view pProDsReferencia);
    // Deletes them all in one statement; none is no error.
    static void excluirListaPorProduto(std::string_view pProDsReferencia);
    // Inserts each component under `pProDsReferencia`, one statement each (an empty component
    // code is stored as null); the list is consumed.
    static void incluirListaEmProduto(std::string_view pProDsReferencia, List pList);
};

}  // namespace talvery::model
