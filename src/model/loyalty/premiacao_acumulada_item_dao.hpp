// TPremiacaoAcumuladaItemDao: the products of the accumulated awards, written one by one by their
// download.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/loyalty/premiacao_acumulada_item.hpp"

namespace talvery::model {

class TPremiacaoAcumuladaItemDao : public persistence::TGenericDAO<TPremiacaoAcumuladaItem> {};

}  // namespace talvery::model
