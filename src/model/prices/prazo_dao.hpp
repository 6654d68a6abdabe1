// TPrazoDao: payment terms by their local code; the rest is the generic data access.
#pragma once

#include <memory>
#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/prazo.hpp"

namespace talvery::model {

class TPrazoDao : public persistence::TGenericDAO<TPrazo> {
  public:
    // The term whose local code is `pPraDsReferencia`, or a new term with every property at
    // its default (pra_cd_prazo 0) when there is none.
    static std::unique_ptr<TPrazo> readReferencia(std::string_view pPraDsReferencia);
};

}  // namespace talvery::model
