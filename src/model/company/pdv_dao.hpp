// TPdvDao: the generic data access over TPdv (read by cloud identifier, insert, update,
// delete); it adds no query of its own.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/company/pdv.hpp"

namespace talvery::model {

class TPdvDao : public persistence::TGenericDAO<TPdv> {};

}  // namespace talvery::model
