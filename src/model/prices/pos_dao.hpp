// TPosDao: the payment terminals through the generic operations alone (insert, update, delete
// and read by the cloud identifier).
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/pos.hpp"

namespace talvery::model {

class TPosDao : public persistence::TGenericDAO<TPos> {};

}  // namespace talvery::model
