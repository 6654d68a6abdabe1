// TPrazoParcelamentoDao: a payment term's instalment plan, listed and deleted by the term's cloud
// identifier and inserted as a whole list.
#pragma once

#include "framework/persistence/generic_dao.hpp"
#include "model/prices/prazo_parcelamento.hpp"

namespace talvery::model {

class TPrazoParcelamentoDao : public persistence::TGenericDAO<TPrazoParcelamento> {
  public:
    using Integer = TPrazoParcelamento::Integer;

    // The instalments whose PPR_CD_PRAZO is `pPraCdprazo`, in the order the server returns them.
    static List getPrazoPorPrazo(Integer pPraCdprazo);
    // Deletes each of those instalments by its instalment key; a row of another term carrying
    // the same key goes with it.
    static void excluirListaPorPrazo(Integer pPraCdprazo);
    // Inserts each instalment of the list, in order, zeros as zeros. No duplicate check: a list
    // inserted twice is stored twice. The list is consumed.
    static void inclurLista(List pList);
};

}  // namespace talvery::model
