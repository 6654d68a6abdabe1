// The reads of the change cheques and of their hand-outs, and the marking of a hand-out the
// cloud accepted.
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

    // Every hand-out whose sent flag is "N".
    static List ConsultarPendentes();
    // Marks the hand-out of that local key as sent, and writes nothing else: its till, cheque
    // and event time stay exactly as the till program recorded them. An unknown key changes
    // nothing.
    static void ConfirmaChequeTrocoEnviado(Integer pCtvCdChequeTrocoCaixa);
    // That selection, in class words.
    static std::string_view sqlPendentes();
    static constexpr std::string_view kSqlConfirmaEnviado =
        "update TChequeTrocoCaixa set TChequeTrocoCaixa.ctv_fl_integracao_web = 'S'"
        " where TChequeTrocoCaixa.ctv_cd_cheque_troco_caixa = $1";
};

}  // namespace talvery::model
