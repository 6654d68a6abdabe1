// TControleEstacionamentoDao: the generic data access over TControleEstacionamento.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/company/controle_estacionamento.hpp"

namespace talvery::model {

class TControleEstacionamentoDao : public persistence::TGenericDAO<TControleEstacionamento> {};

}  // namespace talvery::model
