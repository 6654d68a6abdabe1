// TProdutoTabelaDao: price tables through the generic data access alone.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/produto_tabela.hpp"

namespace talvery::model {

class TProdutoTabelaDao : public persistence::TGenericDAO<TProdutoTabela> {};

}  // namespace talvery::model
