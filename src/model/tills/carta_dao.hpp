// TCartaDao: the freight letters of one value exchange.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/carta.hpp"

namespace talvery::model {

class TCartaDao : public persistence::TGenericDAO<TCarta> {
  public:
    // The letters the exchange of that document took.
    static List ConsultaCartaPorTrocaValores(std::string_view pDsReferencia);
};

}  // namespace talvery::model
