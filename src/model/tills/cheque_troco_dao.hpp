// The reads of the change cheques, and the selection of their hand-outs waiting for upload.
#pragma once

#include <string_view>

#include "framework/persistence/generic_dao.hpp"
#include "model/tills/cheque_troco.hpp"
#include "model/tills/cheque_troco_caixa.hpp"

namespace talvery::model {

class TChequeTrocoDao : public persistence::TGenericDAO<TChequeTroco> {
  public:
    // The change cheques a value exchange of that document paid out (document kind "T").
    static List ConsultaChequePorTrocaValores(std::string_view pDsReferencia);
};

class TChequeTrocoCaixaDao : public persistence::TGenericDAO<TChequeTrocoCaixa> {
  public:
    using Integer = TChequeTrocoCaixa::Integer;

    // The hand-outs whose sent flag is "N", in class words, for their upload.
    static std::string_view sqlPendentes();
};

}  // namespace talvery::model
