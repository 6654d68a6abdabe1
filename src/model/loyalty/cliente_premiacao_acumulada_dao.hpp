// TClientePremiacaoAcumuladaDao: the customers of the accumulated awards, written one by one by
// their download.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/cliente_premiacao_acumulada.hpp"

namespace talvery::model {

class TClientePremiacaoAcumuladaDao : public persistence::TGenericDAO<TClientePremiacaoAcumulada> {
};

}  // namespace talvery::model
