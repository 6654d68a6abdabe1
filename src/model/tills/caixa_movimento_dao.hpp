// TCaixaMovimentoDao: the till movements of one value exchange.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/caixa_movimento.hpp"

namespace talvery::model {

class TCaixaMovimentoDao : public persistence::TGenericDAO<TCaixaMovimento> {
  public:
    // The movements of document kind "T" with that document number.
    static List ConsultaPorTrocaValores(std::string_view pDsReferencia);
};

}  // namespace talvery::model
