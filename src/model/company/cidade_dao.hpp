// TCidadeDao: the generic data access over TCidade, which the city bootstrap inserts with.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/company/cidade.hpp"

namespace talvery::model {

class TCidadeDao : public persistence::TGenericDAO<TCidade> {};

}  // namespace talvery::model
