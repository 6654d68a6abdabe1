// TEstoqueDao: the generic data access over TEstoque; the stock-location download reads,
// inserts, updates and deletes one location at a time.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/estoque.hpp"

namespace talvery::model {

class TEstoqueDao : public persistence::TGenericDAO<TEstoque> {};

}  // namespace talvery::model
