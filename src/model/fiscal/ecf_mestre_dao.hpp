// TEcfMestreDao: whether a printer's fiscal day is already recorded.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/fiscal/ecf_mestre.hpp"

namespace talvery::model {

class TEcfMestreDao : public persistence::TGenericDAO<TEcfMestre> {
  public:
    // True when SINTEGRAREG60M holds the day (compared as a date) of that printer.
    static bool existeNessaDataEEcf(const TEcfMestre& pEcfMestre);
};

}  // namespace talvery::model
