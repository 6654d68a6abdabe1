// TFornecedorDao: the generic data access over TFornecedor, which the supplier download
// writes each record with.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/products/fornecedor.hpp"

namespace talvery::model {

class TFornecedorDao : public persistence::TGenericDAO<TFornecedor> {};

}  // namespace talvery::model
