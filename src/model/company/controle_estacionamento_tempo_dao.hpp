// TControleEstacionamentoTempoDao: the generic data access over TControleEstacionamentoTempo
// (the parking download only inserts bands through it).
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/company/controle_estacionamento_tempo.hpp"

namespace talvery::model {

class TControleEstacionamentoTempoDao
    : public persistence::TGenericDAO<TControleEstacionamentoTempo> {};

}  // namespace talvery::model
