// TFidelidadeDao: the loyalty-programme settings, written one by one by their download; the
// generic insert and update log their statements with the credentials masked.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/fidelidade.hpp"

namespace talvery::model {

class TFidelidadeDao : public persistence::TGenericDAO<TFidelidade> {};

}  // namespace talvery::model
