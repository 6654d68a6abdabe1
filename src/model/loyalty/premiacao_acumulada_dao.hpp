// TPremiacaoAcumuladaDao: the accumulated awards; the award download inserts, updates and deletes
// them one by one through the generic operations.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/premiacao_acumulada.hpp"

namespace talvery::model {

class TPremiacaoAcumuladaDao : public persistence::TGenericDAO<TPremiacaoAcumulada> {};

}  // namespace talvery::model
