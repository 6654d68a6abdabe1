// TImpressoraDisparoDao: the generic data access over TImpressoraDisparo; no query of its own.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/company/impressora_disparo.hpp"

namespace talvery::model {

class TImpressoraDisparoDao : public persistence::TGenericDAO<TImpressoraDisparo> {};

}  // namespace talvery::model
