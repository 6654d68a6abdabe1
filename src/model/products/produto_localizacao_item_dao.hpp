// TProdutoLocalizacaoItemDao: the generic data access over TProdutoLocalizacaoItem, which the
// location item download writes each record with.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/produto_localizacao_item.hpp"

namespace talvery::model {

class TProdutoLocalizacaoItemDao : public persistence::TGenericDAO<TProdutoLocalizacaoItem> {};

}  // namespace talvery::model
