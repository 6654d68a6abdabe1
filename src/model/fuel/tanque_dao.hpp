// TTanqueDao: the generic data access over TTanque, plus the lookup by local code and the
// open litres of a tank.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/fuel/tanque.hpp"

namespace talvery::model {

class TTanqueDao : public persistence::TGenericDAO<TTanque> {
  public:
    // The tank with that local code (CODTAN), or a new object: tan_cd_tanque is then 0, which
    // the uploads send as the tank's cloud identifier.
    static std::unique_ptr<TTanque> readReferencia(std::string_view pTanDsReferencia);
    // Litres of the tank's fuelings still open (state code null); 0 when there are none.
    static double getAbastecimentosAbertos(std::string_view pTanDsReferencia);
};

}  // namespace talvery::model
